/*
 * Registers the contract lists as numbered activities: the catalogue leads to the plan of one
 * contract version, and the plan to the positions of one package. The openers of those two steps
 * take their keys from what the previous list selected. The model switch opens no form but runs a
 * function on the selected contract.
 */
#include "settlement/activities.h"
#include "settlement/forms/contracts/contract_catalogue.h"
#include "settlement/forms/contracts/contract_model.h"
#include "settlement/forms/contracts/contract_plan.h"
#include "settlement/forms/contracts/service_packages.h"

namespace {

constexpr int kSwitchModel = 1617;
// The model switch calls this same number from contract_model.cpp; the two must agree, or the
// catalogue is not refreshed on return.
constexpr int kPositionsList = 1535;

/// Nothing for a selection without a year or a number.
void OpenPlan(TBryRunningActivity& activity)
{
    if (activity.Selected("KATALOG_UMOW/umowa_rok").AsInt() == 0 || activity.Selected("KATALOG_UMOW/umowa_nr").IsBlank())
        throw Abort();
    // The order sets the form's keys, which LinkPlanOfVersion binds by position: 0 year, 1 number,
    // 2 annex, 3 current flag.
    Main<TfROZLPlanUmowy>({Sel{"KATALOG_UMOW/umowa_rok"}, Sel{"KATALOG_UMOW/umowa_nr"}, Sel{"KATALOG_UMOW/aneks_nr"},
                           Sel{"KATALOG_UMOW/czyaktualna"}},
                          Op::Refresh, Op::Refresh | Op::Edit)(activity);
}

void OpenPackages(TBryRunningActivity& activity)
{
    // The plan list lets any row be activated, so a package number of 0 is stopped here.
    if (activity.Selected("PLAN_UMOWY/umowa_rok").AsInt() == 0 || activity.Selected("PLAN_UMOWY/id_pakietu").AsInt() == 0)
        throw Abort();
    Main<TfROZLPakiety>({Sel{"PLAN_UMOWY/umowa_rok"}, Sel{"PLAN_UMOWY/id_pakietu"}})(activity);
}

} // namespace

Activities ContractActivities()
{
    return {
        {.id = 1501,
         .rights = {Right::ViewContracts},
         .start = StartEntry{Section::Settlement, "Katalog umów", "Umowy z NFZ roku rozliczeniowego z ich planami"},
         .opens = {WithWorkYear<Main<TfROZLKatalogUmow>>(), Lower<TfROZLKatalogUmow_aux>()},
         .callables = {{1502, "Przegląd planu umowy"}, {kSwitchModel, "Oznacz model rozliczenia 2011+", Place::Menu}},
         .returns = {{{kSwitchModel, kPositionsList}, RefreshMain()}}},

        {.id = 1502,
         .rights = {Right::ViewContracts},
         .opens = {OpenPlan, Lower<TfROZLPlanUmowy_aux>()},
         .callables = {{1503, "Przegląd pozycji pakietu"}}},

        {.id = 1503, .opens = {OpenPackages, Lower<TfROZLPakiety_aux>()}},

        {.id = kSwitchModel, .rights = {Right::SwitchContractModel}, .opens = {TPF_RozlNFZ::MarkContractModel2011}},
    };
}
