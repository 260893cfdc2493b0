#include "declarations/activities.h"

#include "core/app_context.h"
#include "core/rights.h"
#include "declarations/forms/verifications/verifications.h"

#include <QDate>

namespace {

void OpenVerifications(TBryRunningActivity& activity)
{
    Main<TfDEKLWeryfikacjePOZ>().With(
        {.keys = {AppCtxGeneral().GetWorkYear(), QDate::currentDate().month()}})(activity);
}

} // namespace

Activities VerificationActivities()
{
    return {{.id = 1577,
             .rights = {Right::ViewDeclarationVerifications},
             .start = StartEntry{Section::Settlement, "Weryfikacje deklaracji POZ",
                                 "Wyniki weryfikacji deklaracji przez płatnika"},
             .opens = {OpenVerifications, Lower<TfDEKLWeryfikacjeWyniki>()},
             .lowerCallables = {{1709, "Dane deklaracji"}, {kBulkWithdrawal, "Zbiorcze wycofanie deklaracji"}},
             .returns = {{{kBulkWithdrawal}, RefreshMain()}}}};
}
