/*
 * Builds two linked browse forms: the verifications of one settlement year, and below them the
 * results of one verification or of a whole month and contract. The upper form writes its row and
 * filters into a selection record, from which the lower one takes its five keys and the personnel
 * report its options. For the bulk withdrawal the lower form restates its query as plain text, so
 * the two must keep the same conditions.
 */
#include "declarations/forms/verifications/verifications.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/rights.h"
#include "data/db.h"
#include "declarations/activities.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/sql_text.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QDate>

using namespace ui;

namespace {

/// Every result with its declaration and patient. The address is the patient's own while the declaration is active,
/// and the one frozen with it once it was withdrawn.
constexpr auto kResults = R"sql(
    SELECT w.lid_pozycji, w.lid_dekl, w.nr_wersji, w.st_weryf, w.przycz_wycof, w.dt_wycof, w.waga_problemu,
           w.kod_problemu, coalesce(w.opis_problemu, k.nazwa)::varchar(512) AS opis_problemu, w.dod_wyjasnienia,
           d.typ_dekl, d.typ_podopiecz, d.st_deklar, d.st_exp, d.pesel, d.d_urodz, d.nr_inst_rum, d.d_podpisania,
           d.id_pers, d.idk_jos_zloz,
           (d.nazwisko || coalesce('-' || d.nazwisko_cz2, '') || ' ' || d.imie || coalesce(' ' || d.imie_2, ''))::varchar(160)
               AS podop,
           (CASE WHEN d.st_deklar = '0'
                 THEN concat(p.asz_kod_poczt, ' ' || p.asz_miasto, coalesce(', ul. ' || p.asz_ulica, ', '), ' ',
                             p.asz_nr_domu || coalesce('/' || p.asz_nr_lokalu, ''))
                 ELSE concat(z.asz_kod_poczt, ' ' || z.asz_miejsc, coalesce(', ul. ' || z.asz_ulica, ', '), ' ',
                             z.asz_nr_domu || coalesce('/' || z.asz_nr_lokalu, '')) END)::varchar(240) AS adres,
           n.rok_weryf, n.miesiac_weryf, n.umowa_nr
      FROM poz_weryf_nagl n
      JOIN poz_weryf_wyniki w ON w.lid_pozycji = n.lid_pozycji
      LEFT JOIN poz_kod_problemu k ON k.kod = w.kod_problemu
      JOIN poz_deklaracja d ON d.lid_dekl = w.lid_dekl
      LEFT JOIN poz_dekl_zamr z ON z.lid_dekl = d.lid_dekl
      JOIN pacjent p ON p.id_pac = d.id_pac_podop)sql";

/// One verification, or with grouping all of its year, month and contract, an empty key matching any.
constexpr auto kOfKeys = R"frag(
    CASE WHEN CAST(:grupuj AS text) = '1'
         THEN n.rok_weryf = CAST(:rok AS integer)
              AND (nullif(CAST(:miesiac AS text), '') IS NULL OR n.miesiac_weryf = CAST(nullif(CAST(:miesiac2 AS text), '') AS integer))
              AND (nullif(CAST(:umowa AS text), '') IS NULL OR n.umowa_nr = CAST(:umowa2 AS text))
         ELSE n.lid_pozycji = CAST(nullif(CAST(:lid AS text), '') AS integer) END)frag";

// The order of the paths gives the key numbers of the results form, from 0 for the verification to
// 4 for the contract. The links in its Build and the loop in FilterStatement rely on these
// positions.
const QStringList kHeaderKeys{"POZ_WERYF_NAGL/LID_POZYCJI", "POZ_WERYF_NAGL/GROUP_VAL", "POZ_WERYF_NAGL/ROK_WERYF",
                              "POZ_WERYF_NAGL/MIESIAC_WERYF", "POZ_WERYF_NAGL/UMOWA_NR"};

} // namespace

void TfDEKLWeryfikacjePOZ::Build()
{
    SetCaption("Weryfikacje deklaracji POZ");
    Query(R"sql(
        SELECT * FROM poz_weryf_nagl WHERE rok_weryf = :rok
           /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/
         ORDER BY miesiac_weryf, umowa_nr, m_weryf)sql")
        .Link("rok", Key{0});
    const QString year = GetKeyValue(0).AsString();
    // Key 1 is optional; without it the list starts with the current month.
    const Variant month = GetKeyValue(1).HasValue() ? GetKeyValue(1) : Variant(Today().month());
    TBrySQLQryBuilder& second = SecondFilter();
    second.Set("miesiac_weryf__EQ", month);
    second.Set("grupuj", "0");
    // These options are for the report: GetSelectionData copies them into its filter record.
    for (const char* option : {"GRP_PERSONEL", "GRP_TYP"})
        Filter(option) = "1";
    for (const char* option : {"GRP_PLACOWKA", "GRP_UMOWA", "GRP_KAPITACJA"})
        Filter(option) = "0";
    SetFilter(Fields{
        {"Nr umowy:", Combo{"umowa_nr__EQ", "QOLT&PS_UMOWY^POZAOS"}.AllowEmpty().Params(year)},
        Group{" Raport personalny ",
              Fields{{"Lista aktywna:", Combo{"TYP_DEKL_VALUE", "QOLT&POZ_TYP_DEKL"}.AllowEmpty()},
                     Check{"GRP_TYP", "Grupuj w/g listy aktywnej"},
                     Check{"GRP_PLACOWKA", "Grupuj w/g placówki"},
                     Check{"GRP_UMOWA", "Grupuj w/g umowy"},
                     Check{"GRP_KAPITACJA", "Grupuj w/g wyższej grupy"},
                     Check{"GRP_PERSONEL", "Grupuj w/g personelu"}}},
    });
    // Grouping shows the results of the month and contract below, and no single verification above.
    SetContent(Column{
        Form{{"Miesiąc:", Combo{"miesiac_weryf__EQ", "QOLT&MIESIACE"}.AllowEmpty().Width(16)},
             Check{"grupuj", "Grupuj weryfikacje"}.Where("1=0")}
            .Source(second),
        Grid{
            {"id_weryfikacji", 12, "Id weryfikacji"},
            {"miesiac_weryf", 12, "Miesiąc", "QOLT&MIESIACE"},
            {"umowa_nr", 20, "Numer~umowy"},
            {"rok_weryf", 8, "Rok~weryfikacji"},
            {"zakres_pozyc", 7, "Zakres"},
            {"m_weryf", 17, "Moment~weryfikacji"},
            {"m_imp", 17, "Moment~importu"},
            {"nazwa_pliku", 30, "Nazwa pliku"},
        }
            .WhenEmpty("Brak weryfikacji."),
    });
    ApplyFilter();
}

QString TfDEKLWeryfikacjePOZ::GetFormTitle()
{
    return Format("Weryfikacje deklaracji POZ %s", GetKeyValue(0));
}

// Fills two records. POZ_WERYF_NAGL holds the keys that the results form follows, where a blank
// month or contract matches any; POZ_WERYF_FILTR holds the report's filter. With the month
// cleared, the first gets a blank month and the second "0".
TStructuredData TfDEKLWeryfikacjePOZ::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    TBrySQLQryBuilder& second = SecondFilter();
    const Variant month = second["miesiac_weryf__EQ"].Value();
    const Variant contract = Filter("umowa_nr__EQ").Value();
    // On an empty list the id is blank, and the results query then compares with NULL and finds
    // nothing unless grouping is on.
    selection.Put("POZ_WERYF_NAGL/LID_POZYCJI", HasRow() ? Field("lid_pozycji") : Variant());
    selection.Put("POZ_WERYF_NAGL/ROK_WERYF", GetKeyValue(0));
    selection.Put("POZ_WERYF_NAGL/MIESIAC_WERYF", month);
    selection.Put("POZ_WERYF_NAGL/UMOWA_NR", contract);
    // The results query tests for exactly '1', so anything else, a blank included, is written as
    // 0.
    selection.Put("POZ_WERYF_NAGL/GROUP_VAL", second["grupuj"].Value().AsString() == "1" ? "1" : "0");
    const auto orZero = [](const Variant& value) { return value.IsBlank() ? Variant("0") : value; };
    selection.Put("POZ_WERYF_FILTR/ROK_WERYF", orZero(GetKeyValue(0)));
    selection.Put("POZ_WERYF_FILTR/MIESIAC_WERYF", orZero(month));
    selection.Put("POZ_WERYF_FILTR/UMOWA_NR", contract);
    selection.Put("POZ_WERYF_FILTR/TYP_DEKL", Filter("TYP_DEKL_VALUE").Value());
    for (const char* option : {"GRP_PERSONEL", "GRP_TYP", "GRP_PLACOWKA", "GRP_UMOWA", "GRP_KAPITACJA"})
        selection.Put(QString("POZ_WERYF_FILTR/") + option, Filter(option).Value());
    return selection;
}

void TfDEKLWeryfikacjeWyniki::Build()
{
    SetCaption("Wyniki weryfikacji deklaracji POZ");
    // The line break after WHERE_COND ends the SQL comment, which would otherwise swallow the
    // ORDER BY. Month and contract are linked twice, once for the test for blank and once for the
    // comparison. With grouping, year 2024, month 3 and a blank contract give the results of March
    // 2024 whatever the contract.
    Query(QString("SELECT * FROM (") + kResults + " WHERE " + kOfKeys +
          ") q WHERE 1=1 --WHERE_COND\n ORDER BY podop, lid_dekl")
        .Link("lid", Key{0})
        .Link("grupuj", Key{1})
        .Link("rok", Key{2})
        .Link("miesiac", Key{3})
        .Link("miesiac2", Key{3})
        .Link("umowa", Key{4})
        .Link("umowa2", Key{4});
    FollowsSelection(kHeaderKeys);
    Selects({"poz_deklaracja/lid_dekl", "poz_deklaracja/nr_inst_rum"});
    SetFilter(Fields{
        {"Status weryfikacji:", Combo{"st_weryf__EQ", "QOLT&POZ_ST_WERYF"}.AllowEmpty()},
        {"Lista aktywna:", Combo{"typ_dekl__EQ", "QOLT&POZ_TYP_DEKL"}.AllowEmpty()},
        {"Typ podopiecznego:", Combo{"typ_podopiecz__EQ", "QOLT&POZ_TYP_PODOP"}.AllowEmpty().Shows(fsKodNazwa)},
        {"Personel:", Lookup{"id_pers__EQ", "QOLT&PERSONEL"}},
        {"PESEL:", Text{"pesel__LIKE"}.MaxLength(11).Only("0123456789%")},
        {"Id deklaracji:", Text{"lid_dekl__EQ"}.MaxLength(9).Only("0123456789%")},
        {"Kod problemu:", Text{"kod_problemu__LIKE"}},
        {"Placówka:", Combo{"idk_jos_zloz__EQ", "QOLT&JOS"}.AllowEmpty()},
        Check{"wycofane", "U&kryj wszystkie wycofane"}.Where("st_deklar = '0'"),
    });
    // The grid is kept in grid_, because RetrieveAFData reads its marked rows and CloseData clears
    // them.
    SetContent(Grid{
        {"lid_dekl", 10, "Id deklaracji"},
        {"nr_wersji", 6, "Nr wersji"},
        {"st_weryf", 12, "Status~weryfikacji", "QOLT&POZ_ST_WERYF"},
        {"przycz_wycof", 9, "Przyczyna~wycofania"},
        {"dt_wycof", 11, "Data~wycofania"},
        {"waga_problemu", 10, "Waga~problemu", "QOLT&SL_WAGA_PROBLEMU"},
        {"kod_problemu", 10, "Kod~problemu"},
        {"opis_problemu", 40, "Opis~problemu"},
        {"dod_wyjasnienia", 30, "Dodatkowe~wyjaśnienia"},
        {"typ_dekl", 12, "Lista~aktywna", "QOLT&POZ_TYP_DEKL"},
        {"st_deklar", 20, "Status~deklaracji", "QOLT&POZ_ST_DEKL"},
        {"st_exp", 12, "Status~eksportu", "QOLT&SL_ST_EXP"},
        {"pesel", 12, "PESEL"},
        {"podop", 28, "Pacjent"},
        {"adres", 36, "Adres"},
        {"d_urodz", 11, "Data~urodzenia"},
        {"nr_inst_rum", 8, "Numer~instalacji"},
        {"d_podpisania", 11, "Data~zgłoszenia"},
        {"id_pers", 24, "Personel", "QOLT&PERSONEL"},
        {"idk_jos_zloz", 24, "Placówka", "QOLT&JOS"},
    }
                   .As(grid_)
                   .MultiSelect()
                   .WhenEmpty("Brak wyników weryfikacji.")
                   .OnActivate([this] {
                       // Activity 1709 needs a declaration, so an empty list or a row without its
                       // id does nothing.
                       if (HasRow() && !Field("lid_dekl").IsBlank())
                           Flow().RunCallable(1709, this);
                   }));
    ApplyFilter();
}

// The base class decides first; the two activities that work on declarations then also need a
// current row, so they are off while the list is empty.
bool TfDEKLWeryfikacjeWyniki::IsActivityCallEnabled(int code)
{
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && ((code != 1709 && code != kBulkWithdrawal) || HasRow());
}

// The keys go into the inner query, where the alias n exists, and the filter into the outer one,
// where only the output columns do. The column order, id then installation, is the one that
// DeclarationChoice::Keys reads by position.
QString TfDEKLWeryfikacjeWyniki::FilterStatement()
{
    // Composed as text for the bulk withdrawal, so every key enters it as a literal.
    QStringList keys;
    // Anything but "1" means one verification, as in the linked query. A blank id becomes 0, since
    // the comparison needs a value to be valid SQL.
    if (GetKeyValue(1).AsString() != "1") {
        keys << "n.lid_pozycji = " + db::Literal(GetKeyValue(0).IsBlank() ? Variant(0) : GetKeyValue(0));
    } else {
        // Key 2 is the year, so each key finds its column at key - 2. Blank keys add no condition:
        // 2024, a blank month and a contract restrict the year and the contract only.
        const char* const columns[] = {"n.rok_weryf", "n.miesiac_weryf", "n.umowa_nr"};
        for (int key = 2; key <= 4; ++key)
            if (!GetKeyValue(key).IsBlank())
                keys << QString(columns[key - 2]) + " = " + db::Literal(GetKeyValue(key).AsString());
    }
    // WHERE 1=1 lets the filter follow with AND; with no keys at all the inner WHERE is dropped.
    QString sql = QString("SELECT lid_dekl, nr_inst_rum FROM (") + kResults +
                  (keys.isEmpty() ? QString() : " WHERE " + keys.join(" AND ")) + ") q WHERE 1=1";
    if (const QString condition = qbldrMain.BuildWhereText(); !condition.trimmed().isEmpty())
        sql += " AND " + condition;
    return sql;
}

// Lower forms get the plain selection; other activities also get the marked declarations and a
// summary. The summary holds the filter as a statement and the number of marks, so the receiver
// can work on either.
TStructuredData TfDEKLWeryfikacjeWyniki::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = GetSelectionData();
    if (kind == TBryAFDataKind::LowerForms)
        return selection;
    if (HasRow()) {
        TStructuredData records = TStructuredData::CreateList("records");
        for (const Bookmark row : grid_->SelectedRows()) {
            const DataRow marked(dsetMain, row);
            records.AddChild(TStructuredData::CreateRecord(
                "poz_deklaracja", {{"lid_dekl", marked["lid_dekl"]}, {"nr_inst_rum", marked["nr_inst_rum"]}}));
        }
        selection.AddChild(std::move(records));
    }
    const QString filter = FilterStatement();
    // Counting runs the whole filter statement on the server, so it is done only for the bulk
    // withdrawal; for other activities rows stays empty.
    const bool counted = activityId == kBulkWithdrawal;
    selection.AddChild(TStructuredData::CreateRecord(
        "summary", {{"filter", filter},
                    {"rows", counted ? db::Scalar<int>("SELECT count(*) FROM (" + filter + ") q") : Variant()},
                    {"selected", int(grid_->SelectedRows().size())}}));
    return selection;
}

// Marks are bookmarks into the open dataset, so they are cleared before the base class closes it.
// grid_ is null until Build has made the grid.
void TfDEKLWeryfikacjeWyniki::CloseData()
{
    if (grid_)
        grid_->ClearSelection();
    TfABFDSetsBrw::CloseData();
}
