/*
 * Declares the work template activities as data: the list of templates, the entry of a new one and
 * the data of an existing one. The list stands below the resource browser, and the selection
 * record of the lower form supplies the "ter_sz_grafik/..." values that the two editor activities
 * pick by name. Both editors open the same form and give back id_sz_grafiku, by which the list
 * finds the saved row on return.
 */
#include "scheduling/forms/templates/activities.h"

#include "core/activities/flow.h"
#include "scheduling/forms/resources/activities.h"
#include "scheduling/forms/resources/resources.h"
#include "scheduling/forms/schedules/activities.h"
#include "scheduling/forms/templates/templates.h"

using namespace template_activity;

namespace {

// Does nothing when the list form is not there to be asked for.
void LocateSavedTemplate(TBryRunningActivity& activity)
{
    if (auto* templates = activity.ExtraForm<TfTerm_SzablonyHarm_aux>())
        templates->LocateAfterTemplateDialog();
}

} // namespace

Activities TemplateActivities()
{
    const std::vector<Right> keeping{Right::KeepSchedules};
    const TBryCallableActivity schedule{.code = schedule_activity::kSchedule, .caption = "Harmonogram",
                                        .icon = "view-calendar-week"};
    // The order of the Sel values is the order of the editor's keys. A new template gets an empty
    // key 0, the resource as key 1 and its kind as key 2, and InitNewRecord reads them by these
    // numbers.
    return {
        {.id = kTemplates,
         .rights = keeping,
         .start = StartEntry{Section::Scheduling, "Szablony harmonogramów"},
         .opens = {Main<TfTerm_Zasoby1>({}, Op::Refresh, Op::Refresh),
                   Lower<TfTerm_SzablonyHarm_aux>({}, Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{resource_activity::kNewResource, "Nowy zasób"},
                       {resource_activity::kResourceData, "Dane zasobu"}},
         .lowerCallables = {{kNewTemplate, "Nowy szablon"},
                            {kTemplateData, "Dane szablonu"},
                            {call::kDelete, "Usuń szablon"},
                            schedule},
         .returns = {{{resource_activity::kNewResource, resource_activity::kResourceData}, RefreshMain("idk_zas")},
                     {{kNewTemplate, kTemplateData}, LocateSavedTemplate}}},
        {.id = kNewTemplate,
         .rights = keeping,
         .opens = {Main<TfTerm_SzablonHarm>({Sel{}, Sel{"ter_sz_grafik/idk_zas", "NowySzablon - brak identyfikatora zasobu."},
                                             Sel{"ter_sz_grafik/typ", "NowySzablon - brak typu zasobu."}},
                                            Op::New, Op::Refresh | Op::New)},
         .gives = "id_sz_grafiku",
         .callables = {schedule}},
        {.id = kTemplateData,
         .rights = keeping,
         .opens = {Main<TfTerm_SzablonHarm>(
             {Sel{"ter_sz_grafik/id_sz_grafiku", "PokazSzablon - brak identyfikatora szablonu."}}, Op::Refresh,
             Op::Refresh | Op::Edit)},
         .gives = "id_sz_grafiku",
         .callables = {schedule}},
    };
}
