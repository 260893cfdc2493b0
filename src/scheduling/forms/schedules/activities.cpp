/*
 * Describes to the shell the schedule window and the two modal dialogs that generate and delete a
 * period. The schedule window is opened by a function of its own, because its keys depend on what
 * the caller has selected. From it the user can start both dialogs, the blocking activity, the
 * printouts and the deletion of an item.
 */
#include "scheduling/forms/schedules/activities.h"

#include "scheduling/forms/schedules/deletion.h"
#include "scheduling/forms/schedules/generation.h"
#include "scheduling/forms/schedules/schedule_window.h"
#include "scheduling/forms/blocks/activities.h"

using namespace schedule_activity;

namespace {

/// From the list of templates, the staff member is the template's own, even below a place.
void OpenScheduleWindow(TBryRunningActivity& activity)
{
    // The template's own staff member takes precedence; idk_zas is used only when that is blank.
    // If a place is selected and its template belongs to a person, the window thus opens for the
    // person.
    Variant staff = activity.Selected("ter_sz_grafik/idk_zas_szablonu");
    if (staff.IsBlank())
        staff = activity.Selected("ter_sz_grafik/idk_zas");
    // The opener is built and called at once, as the staff key is known only at run time. The
    // second key is the template's first day of validity.
    Main<TfTerm_Harmonogram>().With({.keys = {staff, activity.Selected("ter_sz_grafik/d_pocz_obow")},
                                     .start = Op::Refresh,
                                     .allow = Op::Refresh | Op::Edit | Op::Delete})(activity);
}

} // namespace

Activities ScheduleActivities()
{
    const std::vector<Right> keeping{Right::KeepSchedules};
    // Blocking, generating and deleting a period change what the schedule window shows, so
    // returning from any of them refreshes it.
    return {
        {.id = kSchedule,
         .rights = keeping,
         .start = StartEntry{Section::Scheduling, "Harmonogram"},
         .opens = {OpenScheduleWindow},
         .callables = {{.code = kGenerate, .caption = "Generuj", .icon = "run-build"},
                       {.code = kDeletePeriod, .caption = "Usuń", .icon = "edit-delete"},
                       {kPrintSchedule, "Drukuj harmonogram", Place::Print},
                       {kPrintVisitPlan, "Drukuj plan wizyt", Place::Print},
                       {call::kDelete, "Usuń pozycję"},
                       {.code = block_activity::kBlocks, .caption = "Zablokuj", .icon = "object-locked"}},
         .returns = {{{block_activity::kBlocks, kGenerate, kDeletePeriod}, RefreshMain()}}},
        {.id = kGenerate,
         .rights = keeping,
         .start = StartEntry{Section::Scheduling, "Generowanie harmonogramu"},
         .opens = {Modal<TfTerm_HarmonogramGeneruj>({}, Op::Refresh, {})}},
        {.id = kDeletePeriod,
         .rights = keeping,
         .opens = {Modal<TfTerm_HarmonogramUsun>({}, Op::Refresh, {})}},
    };
}
