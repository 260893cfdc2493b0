#include "declarations/activities.h"

#include "core/message_box.h"
#include "declarations/forms/bulk/bulk_withdrawal.h"
#include "declarations/forms/bulk/school_year_change.h"

namespace {

void WithdrawChosen(TBryRunningActivity& activity)
{
    const TPF_Dekl_FunDod::DeclarationChoice choice = ChoiceOf(activity);
    if (choice.rows == "0") {
        TMessageBox::Info("Brak deklaracji do usunięcia.");
        return;
    }
    TfZbiorczeWycofanieDekl dialog(choice);
    dialog.ShowModal(Backdrop::Grayed);
}

} // namespace

Activities BulkDeclarationActivities()
{
    return {
        {.id = kBulkWithdrawal,
         .rights = {Right::UseDeclarations, Right::WithdrawDeclarationsInBulk},
         .opens = {WithdrawChosen}},
        {.id = kSchoolYearChange,
         .rights = {Right::UseDeclarations, Right::ChangeDeclarations},
         .opens = {Modal<TfZmianaRokuSzkol>({}, Op::Refresh, {})}},
    };
}
