/*
 * Keeps price lists, each valid for a period: a catalogue, a lower pane with the chosen list's
 * positions, and a dialog for one list. The dialog's grid shows services rather than stored
 * positions, so a price is entered into a row that already exists, and saving goes through
 * SavePositions instead of the usual update. Validate and the save handler set in Build belong
 * together: the first announces that an earlier open list will be given an end date, the second
 * sets it.
 */
#include "commercial/forms/pricelists/price_lists.h"

#include "commercial/forms/catalogue_parts.h"
#include "commercial/forms/imports/workbook_import_dialog.h"
#include "commercial/forms/pricelists/activities.h"
#include "commercial/logic/catalogue.h"
#include "commercial/logic/workbook_import/workbook_import.h"
#include "core/activities/callable.h"
#include "data/db.h"
#include "forms/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;

using catalogue::PriceColumn;

// --- The catalogue

void TfKomKatalogCennikow::Build()
{
    SetCaption("Katalog usług");
    // A list without an end gets the far date in data_konc, so that the filter can compare it like
    // any other. Because the query reads from a subselect, the table to update is named
    // separately.
    Query(R"sql(
        SELECT * FROM (SELECT data_do, data_od, id_cennika, nazwa, coalesce(data_do, CAST('9999-12-31' AS date)) AS data_konc
                         FROM kom_cenniki) c
         --WHERE_PHRASE
         ORDER BY data_od DESC)sql")
        .Table("kom_cenniki")
        .UpdateByKey("id_cennika");
    Selects({"id_cennika"});
    // The two dates find lists whose period overlaps the one asked for: a list for 1 to 31 March
    // is shown for 15 March to 30 April, as it ends after the first date and starts before the
    // second. An open list passes any lower date up to 9999-12-31.
    SetFilter(Fields{
        {"Nazwa:", Text{"_U_nazwa__LIKE"}},
        {"Data obowiązywania od - do:",
         Row{Date{"od"}.Where("data_konc >= '#od#'").Stretch(), Date{"do"}.Where("data_od <= '#do#'").Stretch()}},
    });
    SetContent(Grid{{"data_od", 12, "Data od"}, {"data_do", 12, "Data do"}, {"nazwa", 40, "Nazwa"}}
                   .WhenEmpty("Brak pozycji do wyświetlenia")
                   .OnActivate([this] { ActEdit.Execute(); }));
    AddAction("Kopiuj", [this] { CopyList(); }).Tag(price_lists_tag::kCopy).Shortcut("Ctrl+F6").EnabledWhen([this] {
        return HasRow();
    });
    ApplyFilter();
}

QString TfKomKatalogCennikow::GetSelectionTitle()
{
    if (!HasRow())
        return "Brak pozycji do wyświetlenia";
    QString name = Field("nazwa").AsString();
    // A list may be saved without a name, so its period stands in for it, with the end left out
    // when there is none.
    if (name.isEmpty()) {
        name = "od " + FormatDate(Field("data_od").AsDate());
        if (!Field("data_do").IsBlank())
            name += " do " + FormatDate(Field("data_do").AsDate());
    }
    return Markup("Pozycje cennika <B>%1</B>", name);
}

bool TfKomKatalogCennikow::IsActivityCallEnabled(int code)
{
    // Copying and programming the cash register both work on the chosen list, so they need a row.
    if (code == call::Tagged(price_lists_tag::kCopy) || code == activity::kCashRegisterProgramming)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfKomKatalogCennikow::ActNewExecute()
{
    Open({{}, {}}, Op::New);
}

void TfKomKatalogCennikow::CopyList()
{
    // Key 0 is empty for a list yet to be created; key 1 carries the source to InitNewRecord.
    Open({{}, Field("id_cennika")}, Op::New);
}

void TfKomKatalogCennikow::ActEditExecute()
{
    if (HasRow())
        Open({Field("id_cennika")}, Op::Refresh);
}

void TfKomKatalogCennikow::Open(std::vector<Variant> keys, Op start)
{
    catalogue::OpenDialog<TfKomCennik>(*this, std::move(keys), start, "id_cennika");
}

// --- The positions of the chosen list

void TfKomKatalogCennikow_aux::Build()
{
    SetCaption("Usługi");
    Query(R"sql(
        SELECT * FROM (SELECT p.id_uslugi, p.cena, p.cena_min, p.cena_max, p.stawka_ptu, u.kod, u.nazwa
                         FROM kom_cennik_pozycje p JOIN kom_uslugi u USING (id_uslugi)
                        WHERE p.id_cennika = :id) c
         --WHERE_PHRASE
         ORDER BY kod)sql")
        .Link("id", Key{0});
    FollowsSelection({"id_cennika"});
    SetFilter(Fields{
        {"Kod usługi:", Text{"_U_kod__LIKE"}},
        {"Nazwa usługi:", Text{"_U_nazwa__LIKE"}},
    });
    SetContent(Grid{
        {"kod", 14, "Kod usługi"},
        {"nazwa", 40, "Nazwa usługi"},
        Col{"cena", 10, "Cena"}.Money(),
        Col{"cena_min", 10, "Cena min."}.Money(),
        Col{"cena_max", 10, "Cena max."}.Money(),
        {"stawka_ptu", 5, "PTU"},
    }
                   .WhenEmpty("Brak usług w cenniku."));
    ApplyFilter();
}

// --- One list

void TfKomCennik::Build()
{
    SetCaption("Cennik");
    Query(R"sql(SELECT * FROM kom_cenniki WHERE id_cennika = :id)sql")
        .Link("id", Key{0})
        .Id("id_cennika", "komercja_seq");
    // Every current service, and those that are no longer current but still have a price here. A new list has no
    // key yet, so its grid is filled all the same rather than linked to the master.
    Query(positions_, R"sql(
        SELECT u.id_uslugi, u.kod, u.nazwa, p.cena, p.cena_min, p.cena_max,
               CAST(coalesce(p.stawka_ptu, 'A') AS varchar(1)) AS stawka_ptu
          FROM kom_uslugi u
          LEFT JOIN kom_cennik_pozycje p ON p.id_uslugi = u.id_uslugi AND p.id_cennika = :id
         WHERE u.czy_aktualna OR p.cena IS NOT NULL
         ORDER BY u.kod)sql");
    // For a new list this key is empty and the join matches no position, which leaves every
    // current service with blank prices and the letter A.
    positions_.SetParam("id", GetKeyValue(0));
    // AfterAccept closes the dialog, so reading the data again after a save would serve no
    // purpose.
    datamgrMain.refreshAfterAccept = false;
    // The positions are rows of a join over the services, most fields of which are not theirs to
    // save, so they take their own path; the list itself is applied in the usual way.
    datamgrMain.onApplyDSet = [this](Dataset& dataset) {
        if (&dataset == &positions_)
            return SavePositions();
        // The comparison is strict, so the list just saved does not end itself. For one starting
        // on 2025-01-01, an open list from 2024-03-01 gets the end 2024-12-31.
        datamgrMain.DoApplyDSet(dataset);
        // A list without an end ends the day before the one that follows it.
        db::Execute(R"sql(
            UPDATE kom_cenniki SET data_do = CAST(:0 AS date) - 1 WHERE data_do IS NULL AND data_od < :0)sql",
                    Field("data_od"));
    };

    const auto editable = [this] { return GetOperations().Has(Op::Edit) && !positions_.IsEmpty(); };
    SetContent(Column{
        Form{
            {"Nazwa:", Text{"nazwa"}},
            {"Data obowiązywania:", Row{"od", Date{"data_od"}.Required(), "do", Date{"data_do"}, Spacer{}}},
        },
        Fields{{"Pozycje:",
                Grid{
                    {"kod", 14, "Kod usługi"},
                    {"nazwa", 36, "Nazwa usługi"},
                    PriceColumn("cena", "Cena"),
                    PriceColumn("cena_min", "Cena min."),
                    PriceColumn("cena_max", "Cena max."),
                    catalogue::VatColumn(),
                }
                    .Source(positions_)
                    .WhenEmpty("Brak usług w katalogu.")
                    .ReadOnlyWhen([=] { return !editable(); })
                    .Stretch()}},
        Row{Button{"Import z XLS", [this] { ImportPositions(); }}.Icon("document-import").EnabledWhen([=] {
                return editable();
            }),
            Spacer{}},
    });
    SetPreferredSize(900, 600);
}

void TfKomCennik::IntActInitiateExecute()
{
    // Without the right to edit, the dialog falls back to viewing, and both the list and its
    // positions must stop entering edit mode by themselves.
    if (!Allows(Op::Edit)) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
        positions_.source.autoEdit = false;
    }
}

void TfKomCennik::AfterStart()
{
    positions_.First();
}

void TfKomCennik::InitNewRecord()
{
    // Only the name and prices are copied from a source list, so the start date set here stands
    // for copies as well.
    Field("data_od") = Today();
    if (const Variant source = GetKeyValue(1); source.HasValue())
        CopyPrices(source.AsInt());
}

/// The name and the prices with their letters; the bounds of a price are the new list's own affair.
void TfKomCennik::CopyPrices(int priceListId)
{
    const std::optional<TCennik> source = TCennik::LoadById(priceListId);
    if (!source)
        return;
    Field("nazwa") = source->nazwa;
    // A position is copied only if its service is in the grid. A new list offers just the current
    // services, so those withdrawn since the source was made are dropped silently.
    for (const TPozycjaCennika& position : source->positions)
        if (positions_.Locate("id_uslugi", position.id_uslugi))
            positions_.Set({{"cena", position.cena}, {"stawka_ptu", position.stawka_ptu}});
    // The loop does not post, so the last row it changed may still be in edit.
    positions_.PostIfEditing();
    positions_.First();
}

// Everything that forbids saving is checked first and the questions come last, so the user is not
// asked to confirm a list that would then be refused.
void TfKomCennik::Validate()
{
    Require("data_od", "Brak daty początku obowiązywania cennika.");
    const QDate from = Field("data_od").AsDate();
    const QDate to = Field("data_do").AsDate();
    // An empty end date is not valid and skips this check; equal dates pass and make a list for a
    // single day.
    Refuse(to.isValid() && to < from, "data_do",
           "Data końca obowiązywania cennika nie może być wcześniejsza od daty początku obowiązywania.");
    const int id = Field("id_cennika").AsInt();
    Refuse(TCennik::Overlaps(id, from, to), "data_od", "Istnieje już cennik obowiązujący w podanym okresie.");
    datamgrMain.ForEachRecord(positions_, [this](Dataset& position) { ValidatePosition(position); });
    AskIf(Field("nazwa").IsBlank(), "nazwa", "Brak nazwy cennika.\r\n\r\nKontynuować?");
    AskIf(!to.isValid(), "data_do", "Brak daty końca obowiązywania cennika.\r\n\r\nKontynuować?");
    // The date shown must agree with the update in Build, which sets the end to the day before
    // this list starts: for 2025-01-01 both give 2024-12-31.
    AskIf(TCennik::OpenListStartsBefore(id, from), "data_od",
          Format("W systemie istnieje cennik bez daty końca obowiązywania.\r\nZapis danych spowoduje jej ustawienie "
                 "na %s.\r\n\r\nKontynuować?",
                 FormatDate(from.addDays(-1))));
}

/// A price alone, or a price within a range of two bounds; nothing at all leaves the service out of the list.
void TfKomCennik::ValidatePosition(Dataset& position)
{
    ::Field& price = position["cena"];
    ::Field& low = position["cena_min"];
    ::Field& high = position["cena_max"];
    if (low.IsBlank() && high.IsBlank())
        return;
    // From here at least one bound is given, and then the price and both bounds are required.
    Refuse(price.IsBlank(), price, "Brak ceny usługi.");
    Refuse(low.IsBlank(), low, "Brak minimalnej ceny usługi.");
    Refuse(high.IsBlank(), high, "Brak maksymalnej ceny usługi.");
    // Equal bounds are refused, while the price may lie on either of them: with 10.00 and 20.00, a
    // price of 20.00 passes and 20.01 does not.
    Refuse(low.AsDecimal() >= high.AsDecimal(), high, "Maksymalna cena usługi musi być większa od ceny minimalnej.");
    Refuse(price.AsDecimal() < low.AsDecimal() || price.AsDecimal() > high.AsDecimal(), price,
           "Cena usługi musi się zawierać między wartością minimalną a maksymalną.");
}

void TfKomCennik::AfterAccept()
{
    Close(ModalResult::Ok);
}

void TfKomCennik::ImportPositions()
{
    // The import fills the rows of this dialog, so its prices still go through Validate and are
    // stored only when the list is saved.
    TfKomImportXLS dialog{static_cast<int>(komimport::Kind::PriceList), &positions_};
    dialog.ShowModal();
    positions_.First();
}

/// A changed row replaces the service's position; one without a price has none.
void TfKomCennik::SavePositions()
{
    const Variant list = Field("id_cennika");
    for (Dataset& position : Walk(positions_)) {
        // The grid holds services that the user never touched, many perhaps without a price, and
        // only changed rows are to reach the database.
        if (position.UpdateStatus() == RowStatus::Unmodified)
            continue;
        TCennik::ReplacePosition(list, position["id_uslugi"], position["cena"], position["cena_min"],
                                 position["cena_max"], position["stawka_ptu"]);
    }
    // The rows were written by hand, so the dataset still counts them as changed. Merging the log
    // marks them as saved; otherwise another save would write them again.
    positions_.MergeChangeLog();
}
