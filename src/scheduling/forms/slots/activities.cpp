#include "scheduling/forms/slots/activities.h"

#include "scheduling/forms/slots/free_slots.h"

Activities SlotActivities()
{
    return {
        {.id = slot_activity::kFreeSlots,
         .rights = {Right::KeepBookings},
         .start = StartEntry{Section::Scheduling, "Wolne terminy"},
         .opens = {Main<TfTerm_WolneTerminy>(
             {Sel{"ter_wydarzenie/idk_zas"}, Sel{"ter_r_wydarz/id_r_wyd"}, Sel{"ter_wydarzenie/idk_zas_miejsca"}},
             Op::Refresh, Op::Refresh | Op::Choice)}},
    };
}
