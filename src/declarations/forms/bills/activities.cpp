/*
 * Registers the list of POZ declaration bills and the three printouts that start from it, each
 * with its rights. The list opens with the working year and the current month as keys. The
 * printouts take no keys: they read the list's current line from the selection under
 * DRUKUJ_RAPORT_P30X. The field names read here must therefore match those that
 * TfDEKLRachunkiDeklPOZ::RetrieveAFData puts.
 */
#include "declarations/activities.h"

#include "core/activities/activity_data.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "declarations/forms/bills/declaration_bills.h"
#include "declarations/prints/declaration_bill.h"
#include "declarations/prints/population_reports.h"
#include "platform/values/clock.h"

#include <QDate>

namespace {

// The same numbers stand in declaration_bills.cpp, where they decide when the printouts are
// enabled; change both together.
constexpr int kPopulationReport = 1579;
constexpr int kPersonnelReport = 1589;
constexpr int kCollectiveBill = 1754;

void OpenBills(TBryRunningActivity& activity)
{
    // The order counts: the form reads key 0 as the year and key 1 as the month its filter starts
    // with.
    Main<TfDEKLRachunkiDeklPOZ>().With({.keys = {AppCtxGeneral().GetWorkYear(), Today().month()}})(activity);
}

/// The line that the bills list stands on.
BillLineChoice ChosenLine(const TBryRunningActivity& activity)
{
    const QString record = QString(kSourceSelection) + "/DRUKUJ_RAPORT_P30X/";
    const auto value = [&](const char* name) { return activity.input.ValueAt(record + name); };
    // Filled by position: contract, product, month, year, mark. The last three are all integers,
    // so the compiler would not notice a swap.
    return {value("UMOWA_NR").AsString(), value("PROD_KONTR").AsString(), value("MIESIAC").AsInt(),
            value("UMOWA_ROK").AsInt(), value("WYROZNIK").AsInt()};
}

/// Nothing without the line.
void PrintCollectiveBill(TBryRunningActivity& activity)
{
    // This tests for the record, not for a row. An empty list still puts the record, with -1 as
    // year and month; the form's IsActivityCallEnabled is what holds the call back then.
    if (!activity.input.FindPath(QString(kSourceSelection) + "/DRUKUJ_RAPORT_P30X"))
        return;
    const BillLineChoice line = ChosenLine(activity);
    TqrDeklRachunek(line.year, line.month, line.contract).Execute();
}

} // namespace

Activities DeclarationBillActivities()
{
    const std::vector<Right> rights{Right::KeepDeclarationBills};
    // Tagged(1) matches the Tag(1) that the list gives its own "Nowy rachunek" action, so the two
    // numbers must stay equal.
    return {
        {.id = 1578,
         .rights = rights,
         .start = StartEntry{Section::Settlement, "Rachunki z deklaracjami POZ",
                             "Liczby deklaracji, za które płaci płatnik, i rozbicie ich na grupy"},
         .opens = {OpenBills, Lower<TfDEKLRachStatDeklPOZ>()},
         .callables = {{kPopulationReport, "Raport populacyjny - p305"},
                       {kPersonnelReport, "Raport personalny - p304"},
                       {kCollectiveBill, "Rachunek zbiorczy"},
                       {call::Tagged(1), "Nowy rachunek"}}},
        {.id = kPopulationReport, .rights = rights, .opens = {[](TBryRunningActivity& activity) {
                                                        TDeklRapMainFun::PrintP305(ChosenLine(activity));
                                                    }}},
        {.id = kPersonnelReport, .rights = rights, .opens = {[](TBryRunningActivity& activity) {
                                                       TDeklRapMainFun::PrintP304(ChosenLine(activity));
                                                   }}},
        // An activity of the declarations' own range asks their right first.
        {.id = kCollectiveBill,
         .rights = {Right::UseDeclarations, Right::KeepDeclarationBills},
         .opens = {PrintCollectiveBill}},
    };
}
