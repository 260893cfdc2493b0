/*
 * Declares two activities: one lists the payer's verifications with their results below, the other
 * prints the personnel report. The first offers the second as a callable by its id, and both ask
 * for the same right. The report takes its filter from the selection record that the list form
 * fills, so the path must agree on both sides.
 */
#include "declarations/activities.h"

#include "core/activities/activity_data.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "declarations/forms/verifications/verifications.h"
#include "declarations/prints/personnel_report.h"
#include "platform/values/clock.h"

#include <QDate>

namespace {

constexpr int kPersonnelReport = 1569;

void OpenVerifications(TBryRunningActivity& activity)
{
    Main<TfDEKLWeryfikacjePOZ>().With({.keys = {AppCtxGeneral().GetWorkYear(), Today().month()}})(activity);
}

void PrintPersonnelReport(TBryRunningActivity& activity)
{
    const TStructuredData* filter = activity.input.FindPath(QString(kSourceSelection) + "/POZ_WERYF_FILTR");
    // Without the filter record there is nothing to print from, so the activity ends here.
    if (!filter)
        throw Abort();
    TDeklRapMainFun::PrintPersonnelReport(*filter);
}

} // namespace

Activities VerificationActivities()
{
    return {{.id = 1577,
             .rights = {Right::ViewDeclarationVerifications},
             .start = StartEntry{Section::Settlement, "Weryfikacje deklaracji POZ",
                                 "Wyniki weryfikacji deklaracji przez płatnika"},
             .opens = {OpenVerifications, Lower<TfDEKLWeryfikacjeWyniki>()},
             .callables = {{kPersonnelReport, "Raport personalny"}},
             .lowerCallables = {{1709, "Dane deklaracji"}, {kBulkWithdrawal, "Zbiorcze wycofanie deklaracji"}},
             .returns = {{{kBulkWithdrawal}, RefreshMain()}}},
            {.id = kPersonnelReport, .rights = {Right::ViewDeclarationVerifications}, .opens = {PrintPersonnelReport}}};
}
