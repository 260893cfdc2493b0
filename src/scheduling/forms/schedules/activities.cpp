#include "scheduling/forms/schedules/activities.h"

#include "scheduling/forms/schedules/deletion.h"
#include "scheduling/forms/schedules/generation.h"

using namespace schedule_activity;

Activities ScheduleActivities()
{
    const std::vector<Right> keeping{Right::KeepSchedules};
    return {
        {.id = kGenerate,
         .rights = keeping,
         .start = StartEntry{Section::Scheduling, "Generowanie harmonogramu"},
         .opens = {Modal<TfTerm_HarmonogramGeneruj>({}, Op::Refresh, {})}},
        {.id = kDeletePeriod,
         .rights = keeping,
         .opens = {Modal<TfTerm_HarmonogramUsun>({}, Op::Refresh, {})}},
    };
}
