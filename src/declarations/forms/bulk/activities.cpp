/*
 * Sets up the table of bulk operations on declarations, each with its rights and the step that
 * opens its dialog. Withdrawal, copying and completion start from the choice read off the running
 * activity and open nothing when it names zero rows. The school year change opens directly,
 * because its dialog looks for declarations by its own criteria.
 */
#include "declarations/activities.h"

#include "core/message_box.h"
#include "declarations/forms/bulk/bulk_copy.h"
#include "declarations/forms/bulk/bulk_withdrawal.h"
#include "declarations/forms/bulk/school_year_change.h"

namespace {

void WithdrawChosen(TBryRunningActivity& activity)
{
    const TPF_Dekl_FunDod::DeclarationChoice choice = ChoiceOf(activity);
    // The count is text, so only exactly "0" stops here; a blank count still opens the dialog.
    if (choice.rows == "0") {
        TMessageBox::Info("Brak deklaracji do usunięcia.");
        return;
    }
    TfZbiorczeWycofanieDekl dialog(choice);
    dialog.ShowModal(Backdrop::Grayed);
}

/// The copy and the completion open only over something to work on.
void OpenIfChosen(TBryRunningActivity& activity, const Step& open)
{
    // A refusal has already shown its own message, so nothing more is said here.
    if (HasDeclarationsToWorkOn(ChoiceOf(activity)))
        open(activity);
}

} // namespace

Activities BulkDeclarationActivities()
{
    return {
        {.id = kBulkWithdrawal,
         .rights = {Right::UseDeclarations, Right::WithdrawDeclarationsInBulk},
         .opens = {WithdrawChosen}},
        {.id = kBulkCopy,
         .rights = {Right::UseDeclarations, Right::ChangeDeclarations},
         .opens = {[](TBryRunningActivity& activity) {
             OpenIfChosen(activity, Modal<TfZbiorczeKopiowanieDekl>({}, Op::Refresh, {}));
         }}},
        {.id = kBulkCompletion,
         .rights = {Right::UseDeclarations, Right::CompleteDeclarations},
         .opens = {[](TBryRunningActivity& activity) {
             OpenIfChosen(activity, Modal<TfModyfikacjaDekl>({}, Op::Refresh, {}));
         }}},
        {.id = kSchoolYearChange,
         .rights = {Right::UseDeclarations, Right::ChangeDeclarations},
         .opens = {Modal<TfZmianaRokuSzkol>({}, Op::Refresh, {})}},
    };
}
