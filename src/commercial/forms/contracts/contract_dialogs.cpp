/*
 * Two modal dialogs, each opened through a static method that passes the key and turns the modal
 * result into a plain value. The first edits the termination date and reason of one version,
 * checks them against its visits and later annexes, and carries the termination of a base over to
 * its annexes. The second lists the signed versions of a contract and hands back the one picked as
 * the pattern for a new annex.
 */
#include "commercial/forms/contracts/contract_dialogs.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

bool TfKomRozwiazanieUmowy::Execute(int contractId)
{
    return bool(ShowModalEx<TfKomRozwiazanieUmowy>(
        {.keys = {contractId}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit}));
}

// For an annex data_konc is its own end date. For a base it is the latest end in the family, a
// termination counting as the day before data_rozw: a base ending 2024-12-31 with an annex
// terminated on 2025-04-01 gives 2025-03-31. One version with neither date makes it NULL.
void TfKomRozwiazanieUmowy::Build()
{
    // The end of the base is that of the family: open while any version is open.
    Query(R"sql(
        SELECT u.id_umowy, u.id_umowy_podst, u.nr_umowy, u.nr_aneksu, u.nazwa, u.data_podp, u.data_pocz,
               u.data_rozw, u.przyczyna_rozw,
               CASE WHEN u.nr_aneksu > 0 THEN u.data_konc
                    WHEN bool_and(f.data_konc IS NOT NULL OR f.data_rozw IS NOT NULL)
                    THEN max(coalesce(f.data_rozw - 1, f.data_konc)) END AS data_konc
          FROM kom_umowy u JOIN kom_umowy f ON f.id_umowy_podst = u.id_umowy_podst
         WHERE u.id_umowy = :id
         GROUP BY u.id_umowy)sql")
        .Link("id", Key{0})
        .Table("kom_umowy");
    // The query computes data_konc under the name of a real column; writing it back would store
    // the family's end as the base's own.
    dsetMain.NeverWrite("data_konc");
    // The caption depends on nr_aneksu, so it has to wait until the row is read.
    dsetMain.afterOpen = [this] { SetCaption(IsAnnex() ? "Rozwiązanie aneksu" : "Rozwiązanie umowy"); };
    // Terminating the base ends its running signed annexes the same day, in the same transaction.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            datamgrMain.DoApplyData();
            // Annexes that are already terminated, or that ended before the date, keep their data:
            // with a base terminated on 2024-06-30, an annex that ended on 2024-03-31 is
            // untouched, while an open one takes the date and the reason.
            if (!IsAnnex())
                db::Execute(R"sql(
                    UPDATE kom_umowy SET data_rozw = :1, przyczyna_rozw = :2
                     WHERE id_umowy_podst = :0 AND nr_aneksu > 0 AND status = 'P' AND data_rozw IS NULL
                       AND (data_konc IS NULL OR data_konc >= :1))sql",
                            Field("id_umowy"), Field("data_rozw"), Field("przyczyna_rozw"));
        });
    };
    SetContent(Column{
        Form{
            {"Nr umowy:", Text{"nr_umowy"}.ReadOnly()},
            {"Nr aneksu:", Text{"nr_aneksu"}.ReadOnly()},
            {"Nazwa:", Text{"nazwa"}.ReadOnly()},
            {"Data podpisania:", Date{"data_podp"}.ReadOnly()},
            {"Obowiązuje od - do:", Row{Date{"data_pocz"}.ReadOnly(), Date{"data_konc"}.ReadOnly(), Spacer{}}},
        },
        Divider{},
        Form{
            {"Data rozwiązania:", Date{"data_rozw"}},
            {"Przyczyna rozwiązania:", Text{"przyczyna_rozw"}.MaxLength(120)},
        },
    });
    SetPreferredSize(560, 320);
}

Element TfKomRozwiazanieUmowy::StandardButtons()
{
    return Row{Spacer{}, Button{AddAction("Rozwiąż", [this] { ActAccept.Execute(); })}.Primary(),
               Button{ActExit}.Cancels()};
}

// For an annex the last query looks for a signed later annex starting after the termination date
// but within this one's period, with no other lower-numbered signed version reaching its start. If
// the base ended in 2023, annex 1 covers 2024 and annex 2 starts on 2024-07-01, terminating annex
// 1 on 2024-05-01 is refused. A version that ends the day before the start counts as reaching it.
void TfKomRozwiazanieUmowy::Validate()
{
    Require("data_rozw", "Brak daty rozwiązania.");
    const QDate date = Field("data_rozw").AsDate();
    Refuse(Field("data_podp").AsDate() > date, "data_rozw",
           "Data rozwiązania nie może być wcześniejsza od daty podpisania.");
    // An empty data_konc means an open period, which sets no upper limit on the date.
    Refuse(!Field("data_konc").IsNull() && date > Field("data_konc").AsDate(), "data_rozw",
           "Data rozwiązania nie może być późniejsza od daty końca obowiązywania.");
    const int id = Field("id_umowy").AsInt();
    // The termination date is itself the first day out of force, hence >=: a visit on 2024-07-01
    // blocks a termination on that day, one on 2024-06-30 does not. Matching id_umowy_podst as
    // well makes a base answer for visits under its annexes.
    Refuse(db::Exists(R"sql(
               SELECT 1 FROM opieka_wyk_uslugi w JOIN opieka o USING (id_opi)
                WHERE (w.id_umowy = :0 OR w.id_umowy_podst = :0) AND o.czy_aktualna AND o.dt_od >= :1
                LIMIT 1)sql",
                      id, date),
           "data_rozw",
           IsAnnex() ? "Istnieją wizyty powiązane z aneksem, wprowadzone z datą równą lub większą od daty rozwiązania."
                     : "Istnieją wizyty powiązane z umową, wprowadzone z datą równą lub większą od daty rozwiązania.");
    // A later annex that only this one covers at its start would be left hanging.
    if (IsAnnex())
        Refuse(db::Exists(R"sql(
                   SELECT 1 FROM kom_umowy t JOIN kom_umowy a ON a.id_umowy_podst = t.id_umowy_podst
                    WHERE t.id_umowy = :0 AND a.status = 'P' AND a.nr_aneksu > t.nr_aneksu
                      AND (a.data_rozw IS NULL OR a.data_rozw > a.data_pocz)
                      AND a.data_pocz > :1 AND (t.data_konc IS NULL OR a.data_pocz <= t.data_konc)
                      AND NOT EXISTS (SELECT 1 FROM kom_umowy c
                                       WHERE c.id_umowy_podst = t.id_umowy_podst AND c.status = 'P'
                                         AND c.id_umowy <> t.id_umowy AND c.nr_aneksu < a.nr_aneksu
                                         AND c.data_pocz <= a.data_pocz
                                         AND a.data_pocz <= coalesce(c.data_rozw, c.data_konc + 1, DATE '9999-12-31')))sql",
                          id, date),
               "data_rozw",
               "Istnieje aneks o wyższym numerze, którego okres obowiązywania rozpoczyna się w dniu późniejszym niż "
               "data rozwiązania.");
    Require("przyczyna_rozw", "Brak przyczyny rozwiązania.");
}

void TfKomRozwiazanieUmowy::AfterAccept()
{
    Close(ModalResult::Ok);
}

std::optional<int> TfKomWyborAneksu::ChooseAnnex(int baseId)
{
    const FormResult chosen =
        ShowModalEx<TfKomWyborAneksu>({.keys = {baseId}, .start = Op::Refresh, .allow = Op::Refresh});
    // Leaving the dialog gives nullopt, while 0 is a real answer, so callers must test whether
    // there is a value and not whether it is zero.
    if (chosen.modal != ModalResult::Ok)
        return std::nullopt;
    return chosen.value.AsInt();
}

void TfKomWyborAneksu::Build()
{
    SetCaption("Wybór aneksu");
    // The base is listed among the versions because its id_umowy_podst holds its own id, which
    // TfKomUmowa::Correct sees to.
    Query(R"sql(
        SELECT id_umowy, nr_aneksu,
               CAST(CASE WHEN nr_aneksu = 0 THEN 'Umowa podstawowa' ELSE 'Aneks nr ' || nr_aneksu END AS varchar(25))
                   AS aneks
          FROM kom_umowy WHERE id_umowy_podst = :id AND status = 'P'
         ORDER BY nr_aneksu)sql")
        .Link("id", Key{0});
    SetContent(Column{
        Label{"Wybierz aneks, na podstawie którego zostanie utworzony nowy aneks:"},
        Grid{{"aneks", 25, "Aneks"}}
            .Proportional()
            .WhenEmpty("Brak podpisanych wersji umowy.")
            .OnActivate([this] {
                if (HasRow())
                    Choose(Field("id_umowy").AsInt());
            })
            .Stretch(),
    });
    SetPreferredSize(420, 360);
}

Element TfKomWyborAneksu::StandardButtons()
{
    Action& choose =
        AddAction("Wybierz", [this] { Choose(Field("id_umowy").AsInt()); }).EnabledWhen([this] { return HasRow(); });
    // Unlike the choice of a version, the empty annex needs no row and stays available when
    // nothing is signed.
    Action& empty = AddAction("Pusty aneks", [this] { Choose(0); });
    return Row{Spacer{}, Button{choose}.Primary(), Button{empty}, Button{ActExit}.Cancels()};
}

void TfKomWyborAneksu::Choose(int contractId)
{
    resultValue = contractId;
    Close(ModalResult::Ok);
}
