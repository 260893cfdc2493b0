/*
 * Defines the activities that open the declaration dialog, for an existing declaration or for a
 * new one. The opening step works out what the user may do from the activity's number, the
 * installation and the rights, and hands it to TfDeklaracja as keys, operations and a parameter.
 * All five activities come from one helper and share a return rule: once a deletion or withdrawal
 * comes back, the dialog's activity finishes too and passes on the output of the finished child.
 */
#include "declarations/activities.h"

#include "core/rights.h"
#include "data/db.h"
#include "declarations/forms/dialog/declaration_dialog.h"
#include "declarations/logic/declarations.h"

namespace {

constexpr int kViewDeclaration = 1713;

/// Another installation's declaration, or one asked for viewing, opens read-only and offers nothing to do with it.
void OpenDeclaration(TBryRunningActivity& activity)
{
    const Variant id = activity.Required("poz_deklaracja/lid_dekl", "Brak identyfikatora deklaracji.");
    const QString installation = activity.Selected("poz_deklaracja/nr_inst_rum").AsString();
    // Without the right to change declarations they are only shown.
    const bool viewing = activity.id == kViewDeclaration || installation != TPF_Dekl_FunDod::OwnInstallation() ||
                         !Rights().HasRight(Right::ChangeDeclarations);
    if (!viewing) {
        // Any st_exp other than "A" counts as exported. Such a declaration can be withdrawn, while
        // one still at "A" can be deleted; the fitting command goes in front of the others.
        const bool exported = db::Scalar<QString>(R"sql(SELECT st_exp FROM poz_deklaracja WHERE lid_dekl = :0)sql", id) != "A";
        activity.callables.insert(activity.callables.begin(),
                                  exported ? TBryCallableActivity{kBulkWithdrawal, "Wycofaj deklarację"}
                                           : TBryCallableActivity{kDeleteDeclaration, "Usuń deklarację", Place::Bar, "F8"});
    }
    // The dialog starts by showing the record even when Op::Edit is allowed.
    Main<TfDeklaracja>().With({.keys = {installation, id},
                               .start = Op::Refresh,
                               .allow = viewing ? Operations(Op::Refresh) : Op::Refresh | Op::Edit,
                               .param = viewing ? TfDeklaracja::kViewOnly : 0})(activity);
}

void NewDeclaration(TBryRunningActivity& activity)
{
    const Variant patient = activity.Selected("pacjent/id_pac");
    // The declaration keys stay blank and key 2 names the patient, so his row is edited while the
    // declarations are new. Without a positive patient id the dialog starts with a new patient
    // instead.
    if (activity.id == kNewDeclarationOfPatient && patient.AsInt() > 0)
        Main<TfDeklaracja>().With({.keys = {{}, {}, patient}, .start = Op::Edit, .allow = Op::Edit})(activity);
    else
        Main<TfDeklaracja>().With({.start = Op::New, .allow = Op::New | Op::Edit})(activity);
}

/// After the declaration was withdrawn or deleted there is nothing left to show.
void FinishWithChild(TBryRunningActivity&)
{
    Flow().FinishActivity(Flow().LastFinishedOutput());
}

} // namespace

Activities DeclarationDialogActivities()
{
    const std::vector<Right> changing{Right::UseDeclarations, Right::ChangeDeclarations};
    const auto dialog = [&](int id, std::vector<Right> rights, Step open) {
        std::vector<TBryCallableActivity> callables = DeclarationModuleMenu(id);
        // The print commands are put in front for this number alone, though 1709 opens through the
        // same step.
        if (id == kDeclarationData) {
            const std::vector<TBryCallableActivity> prints = DeclarationPrintMenu();
            callables.insert(callables.begin(), prints.begin(), prints.end());
        }
        return Activity{.id = id,
                        .rights = std::move(rights),
                        .opens = {std::move(open)},
                        .callables = std::move(callables),
                        .returns = {{{kDeleteDeclaration, kBulkWithdrawal}, FinishWithChild}}};
    };
    return {
        dialog(kDeclarationData, {Right::UseDeclarations}, OpenDeclaration),
        dialog(1709, {Right::UseDeclarations}, OpenDeclaration),
        dialog(kViewDeclaration, {Right::UseDeclarations, Right::ViewDeclarations}, OpenDeclaration),
        dialog(kNewDeclaration, changing, NewDeclaration),
        dialog(kNewDeclarationOfPatient, changing, NewDeclaration),
    };
}
