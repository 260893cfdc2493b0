/*
 * Shows a year's lines of POZ declaration bills and, in a lower form, the statistical breakdown of
 * the current line. The month and contract in the filter decide which versions are offered, and a
 * new bill can be started only when contract, month and version are all chosen and agree with the
 * current row. The list passes its state on in two shapes: GetSelectionData serves the lower form,
 * and RetrieveAFData serves the activities started from it. NewBill must find the last bill before
 * it starts the dialog, because RetrieveAFData hands that bill on.
 */
#include "declarations/forms/bills/declaration_bills.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QDate>

#include <set>

using namespace ui;

namespace {

constexpr int kPopulationReport = 1579;
constexpr int kPersonnelReport = 1589;
constexpr int kCollectiveBill = 1754;
constexpr int kBillDialog = 1596;

} // namespace

void TfDEKLRachunkiDeklPOZ::Build()
{
    SetCaption("Rachunki z deklaracjami POZ");
    // WHERE_COND stands in an SQL line comment, so whatever follows it on the same line would be
    // lost to the query.
    Query(R"sql(
        SELECT CAST(umowa_cena * 1.0 AS float) AS umowa_cena_f, * FROM poz_rachunek_dekl
         WHERE wlasne IS NULL AND umowa_rok = :rok AND status = 'A' --WHERE_COND
         ORDER BY umowa_nr, miesiac, prod_kontr, wyroznik, prod_jedn, wersja)sql")
        .Link("rok", Key{0});
    const QString year = GetKeyValue(0).AsString();
    // Set before SetFilter, because Versions() runs while the filter is being built and reads the
    // month. A key of 3 starts the list on month 3; without the key it starts on the current
    // month.
    Filter("miesiac__EQ") = GetKeyValue(1).HasValue() ? GetKeyValue(1) : Variant(Today().month());
    SetFilter(Fields{
        {"Nr umowy:", Combo{"umowa_nr__EQ", "QOLT&PS_UMOWY^POZAOS"}.AllowEmpty().Params(year)},
        {"Miesiąc:", Combo{"miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty()},
        {"Wersja:", Choice{"wersja__EQ", Versions()}.As(versions_)},
    });
    SetContent(Grid{
        {"umowa_nr", 20, "Nr umowy"},
        {"umowa_rok", 6, "Rok"},
        {"miesiac", 12, "Miesiąc", "QOLT&MIESIACE"},
        {"prod_kontr", 16, "Zakres świadczeń"},
        {"wyroznik", 5, "Wyr."},
        {"prod_jedn", 16, "Świadczenie"},
        {"aneks_nr", 12, "Nr aneksu"},
        {"lb_dekl", 10, "Liczba deklaracji"},
        {"wersja", 7, "Wersja"},
    }
                   .As(grid_)
                   .WhenEmpty("Brak pozycji rachunków z deklaracjami."));
    AddAction("Nowy rachunek", [this] { NewBill(); }).Tag(1).EnabledWhen([this] { return CanBill(); });
    ApplyFilter();
}

ListItems TfDEKLRachunkiDeklPOZ::Versions()
{
    const Variant month = Filter("miesiac__EQ").Value();
    const Variant contract = Filter("umowa_nr__EQ").Value();
    // Records what the list was made for, such as "3/AB" for month 3 and contract AB. FilterEdited
    // builds the same text to compare, so the two must keep one form.
    versionsOf_ = month.AsString() + "/" + contract.AsString();
    ListItems versions{{"", ""}};
    // With neither month nor contract, only the blank entry is offered and the database is not
    // asked.
    if (month.IsBlank() && contract.IsBlank())
        return versions;
    // A blank month or contract drops its own condition: month 3 without a contract gives the
    // versions of month 3 across the year's contracts.
    for (const int version : db::Column<int>(R"sql(
             SELECT DISTINCT wersja FROM poz_rachunek_dekl
              WHERE umowa_rok = :0 AND (CAST(:1 AS integer) IS NULL OR miesiac = :1)
                AND (nullif(CAST(:2 AS text), '') IS NULL OR umowa_nr = :2) AND wersja IS NOT NULL
              ORDER BY 1)sql",
                                             GetKeyValue(0), month, contract))
        versions.push_back({QString::number(version), QString::number(version)});
    return versions;
}

void TfDEKLRachunkiDeklPOZ::FilterEdited()
{
    const QString chosen = Filter("miesiac__EQ").Value().AsString() + "/" + Filter("umowa_nr__EQ").Value().AsString();
    // The list is read again only when month or contract has changed, so choosing a version does
    // not rebuild the very list it was chosen from.
    if (versions_ && chosen != versionsOf_)
        versions_->SetItems(Versions());
    TfABFDSetsBrw::FilterEdited();
}

bool TfDEKLRachunkiDeklPOZ::CanBill()
{
    if (!HasRow())
        return false;
    const Variant contract = Filter("umowa_nr__EQ").Value();
    const Variant month = Filter("miesiac__EQ").Value();
    const Variant version = Filter("wersja__EQ").Value();
    // The comparison with the row catches a filter that no longer matches the grid: with month 4
    // chosen while the current row is of month 3, no bill can be started. Month and version are
    // compared as numbers, so the text "3" equals 3.
    return !contract.IsBlank() && !month.IsBlank() && !version.IsBlank() &&
           contract.AsString() == Field("umowa_nr").AsString() && month.AsInt() == Field("miesiac").AsInt() &&
           version.AsInt() == Field("wersja").AsInt();
}

// Finds the bill that a new one would follow, refuses when the chosen version has no unbilled line
// left, and otherwise opens the bill dialog.
void TfDEKLRachunkiDeklPOZ::NewBill()
{
    const Variant contract = Filter("umowa_nr__EQ").Value();
    const Variant month = Filter("miesiac__EQ").Value();
    // The version is left out on purpose of the search: the newest bill of the month counts,
    // whichever version it was made from. When there is none, max() gives null, and the dialog
    // starts without an earlier bill or any further check.
    lastBill_ = db::Scalar<Variant>(R"sql(
        SELECT max(id_rachunku) FROM poz_rachunek_dekl
         WHERE wlasne IS NULL AND umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2)sql",
                                    GetKeyValue(0), contract, month);
    if (!lastBill_.IsBlank()) {
        // A corrected bill is continued by its last correction; the chain ends where no bill corrects the current one.
        std::set<int> seen;
        // insert() reports false for an id already seen, so a chain that loops back ends instead
        // of running forever. If 10 is corrected by 14 and 14 by 17, the loop stops at 17.
        while (seen.insert(lastBill_.AsInt()).second) {
            // When several bills correct the same one, the lowest id is followed. min() gives null
            // when there is none, which ends the chain.
            const Variant correction = db::Scalar<Variant>(
                R"sql(SELECT min(id_rachunku) FROM ps_rachunek WHERE id_rachunku_kor = :0)sql", lastBill_);
            if (correction.IsBlank())
                break;
            lastBill_ = correction;
        }
        // Asked only when an earlier bill exists: a further one needs at least one line of the
        // chosen version that has no bill yet.
        const bool unbilled = db::Exists(R"sql(
            SELECT 1 FROM poz_rachunek_dekl
             WHERE id_rachunku IS NULL AND umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND wersja = :3)sql",
                                         GetKeyValue(0), contract, month, Filter("wersja__EQ").Value());
        if (!unbilled)
            throw Error("Do aktualnych danych został już wygenerowany rachunek!");
    }
    // The dialog gets its input through RetrieveAFData, whose PARAMS carry the bill found above.
    Flow().StartActivity(kBillDialog);
}

void TfDEKLRachunkiDeklPOZ::qbldrMainApply()
{
    TfABFDSetsBrw::qbldrMainApply();
    // A column that the filter fixes says nothing.
    grid_->SetColumnVisible("miesiac", Filter("miesiac__EQ").Value().IsBlank());
    // Set anew at each apply, so the column returns once its filter is emptied.
    grid_->SetColumnVisible("umowa_nr", Filter("umowa_nr__EQ").Value().IsBlank());
}

QString TfDEKLRachunkiDeklPOZ::GetFormTitle()
{
    return Format("Rachunki z deklaracjami POZ %s", GetKeyValue(0));
}

bool TfDEKLRachunkiDeklPOZ::IsActivityCallEnabled(int code)
{
    // The printouts work on the current line and so need a row; other codes are left to the base
    // class.
    if (code == kPopulationReport || code == kPersonnelReport || code == kCollectiveBill)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

TStructuredData TfDEKLRachunkiDeklPOZ::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    const Variant month = Filter("miesiac__EQ").Value();
    // The path is put even without a row, with an empty value, so that the breakdown does not keep
    // the line shown before.
    selection.Put("POZ_RACHUNEK_DEKL/LID_POZYCJI", HasRow() ? Field("lid_pozycji") : Variant());
    selection.Put("POZ_RACHUNEK_DEKL/UMOWA_ROK", GetKeyValue(0));
    // A blank month becomes the current one here, whereas PARAMS in RetrieveAFData passes the
    // filter's month as it is.
    selection.Put("POZ_RACHUNEK_DEKL/MIESIAC", month.IsBlank() ? Variant(Today().month()) : month);
    selection.Put("POZ_RACHUNEK_DEKL/UMOWA_NR", Filter("umowa_nr__EQ").Value());
    return selection;
}

// Lower forms get the plain selection. Other kinds get two records, whatever the activity:
// DRUKUJ_RAPORT_P30X from the current row, for the printouts, and PARAMS from the filter.
TStructuredData TfDEKLRachunkiDeklPOZ::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    if (kind == TBryAFDataKind::LowerForms)
        return GetSelectionData();
    Q_UNUSED(activityId);
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    const bool rows = HasRow();
    // Without a row the fallback is used: empty for the texts, -1 for the numbers, so the paths
    // exist in either case.
    const auto field = [&](const char* name, const Variant& none) { return rows ? Field(name) : none; };
    selection.Put("DRUKUJ_RAPORT_P30X/UMOWA_NR", field("umowa_nr", QString()));
    selection.Put("DRUKUJ_RAPORT_P30X/PROD_KONTR", field("prod_kontr", QString()));
    selection.Put("DRUKUJ_RAPORT_P30X/WYROZNIK", field("wyroznik", -1));
    selection.Put("DRUKUJ_RAPORT_P30X/UMOWA_ROK", field("umowa_rok", -1));
    selection.Put("DRUKUJ_RAPORT_P30X/MIESIAC", field("miesiac", -1));
    // Set only by NewBill; for another activity it holds what the last NewBill found, or nothing.
    selection.Put("PARAMS/ID_RACHUNKU", lastBill_);
    selection.Put("PARAMS/UMOWA_ROK", GetKeyValue(0));
    selection.Put("PARAMS/UMOWA_NR", Filter("umowa_nr__EQ").Value());
    selection.Put("PARAMS/MIESIAC", Filter("miesiac__EQ").Value());
    selection.Put("PARAMS/CZY_ROZBICIE", "T");
    selection.Put("PARAMS/CZY_POZ", "T");
    selection.Put("PARAMS/WERSJA", Filter("wersja__EQ").Value());
    return selection;
}

void TfDEKLRachStatDeklPOZ::Build()
{
    SetCaption("Statystyczne rozbicie pozycji rachunku na grupy analityczne");
    Query(R"sql(
        SELECT * FROM poz_rach_stat_dekl WHERE lid_pozycji = :lid --WHERE_COND
         ORDER BY kryterium, kategoria)sql")
        .Link("lid", Key{0});
    // Must name the same path that GetSelectionData puts, or the breakdown would not follow the
    // list. It is the only path, and the query takes its line from key 0.
    FollowsSelection({"POZ_RACHUNEK_DEKL/LID_POZYCJI"});
    SetContent(Grid{{"kryterium", 24, "Kryterium", "QOLT&POZ_RACH_KRYTERIUM"},
                    {"kategoria", 30, "Kategoria"},
                    {"lb_dekl", 10, "Liczba~deklaracji"}}
                   .WhenEmpty("Brak rozbicia pozycji."));
    ApplyFilter();
}
