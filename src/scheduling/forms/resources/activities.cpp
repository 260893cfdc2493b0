/*
 * Describes to the shell four activities on visit parameters and resources: the right they
 * require, the windows they open, and the operations a window starts in and allows. Two have a
 * start entry and pair a list with a dialog below it. The other two open the resource dialog as a
 * modal, one to insert and one for a chosen resource, and both give back idk_zas.
 */
#include "scheduling/forms/resources/activities.h"

#include "scheduling/forms/resources/resources.h"
#include "scheduling/forms/resources/visit_types.h"

using namespace resource_activity;

Activities ResourceActivities()
{
    const std::vector<Right> keeping{Right::KeepSchedules};
    // The order of the two Sel entries matters: the dialog reads the code as key 0 and the kind as
    // key 1.
    return {
        {.id = kVisitTypes,
         .rights = keeping,
         .start = StartEntry{Section::Scheduling, "Parametry wizyt"},
         .opens = {Main<TfTerm_ParametryWizyt>({}, Op::Refresh, Op::Refresh),
                   Lower<TfTerm_ParametryWizyt_aux>({}, Op::Refresh, Op::Refresh | Op::Edit)},
         .callables = {{kTemplates, "Szablony"}}},
        {.id = kResources,
         .rights = keeping,
         .start = StartEntry{Section::Scheduling, "Zasoby"},
         .opens = {Main<TfTerm_Zasoby>({}, Op::Refresh, Op::Refresh),
                   Lower<TfTerm_Zasob>({}, Op::Refresh, Op::Refresh | Op::Edit | Op::New | Op::Delete)},
         .lowerCallables = {{call::kNew, "Nowy", Place::Top}, {call::kDelete, "Usuń", Place::Top}}},
        {.id = kNewResource,
         .rights = keeping,
         .opens = {Modal<TfTerm_Zasob>({}, Op::New, Op::Refresh | Op::New)},
         .gives = "idk_zas"},
        {.id = kResourceData,
         .rights = keeping,
         .opens = {Modal<TfTerm_Zasob>({Sel{"zasob/idk_zas", "PokazZasob - brak identfikatora zasobu."},
                                        Sel{"zasob/typ", "PokazZasob - brak typu zasobu."}},
                                       Op::Refresh, Op::Refresh | Op::Edit | Op::Delete)},
         .gives = "idk_zas"},
    };
}
