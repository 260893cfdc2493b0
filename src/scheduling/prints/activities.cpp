/*
 * Describes the activities that open the print dialogs for schedules and planned visits. Two of
 * them open one dialog in different modes, and the other two open a second dialog with or without
 * a selection.
 */
#include "scheduling/prints/activities.h"

#include "scheduling/forms/schedules/activities.h"
#include "scheduling/prints/print_dialogs.h"

using namespace schedule_activity;

Activities SchedulePrintActivities()
{
    // Shared by both schedule printouts, so a change to the list reaches both.
    const std::vector<Sel> period{Sel{"ter_wpis_grafik/dt_pocz"}, Sel{"ter_wpis_grafik/dt_konc"},
                                  Sel{"ter_wpis_grafik/idk_zas"}, Sel{"ter_grwp_rwyd/id_r_wyd"}};
    const std::vector<Sel> booking{Sel{"ter_wydarzenie/idk_zas"}, Sel{"ter_r_wydarz/id_r_wyd"},
                                   Sel{"ter_wydarzenie/idk_zas_miejsca"}, Sel{"ter_wydarzenie/dt_pocz"}};
    // The two planned-visit activities need the same right. The last passes no selection and has a
    // start entry, so it doesn't depend on a chosen booking.
    return {
        {.id = kPrintSchedule,
         .opens = {Modal<TfTerm_RapHarmonogram>(period, Op::Refresh, Op::Refresh, TfTerm_RapHarmonogram::kSchedule)}},
        {.id = kPrintVisitPlan,
         .opens = {Modal<TfTerm_RapHarmonogram>(period, Op::Refresh, Op::Refresh, TfTerm_RapHarmonogram::kVisitPlan)}},
        {.id = kPlannedVisits,
         .rights = {Right::ReportPlannedVisits},
         .opens = {Modal<TfTerm_ParGrafik>(booking, Op::Refresh, Op::Refresh)}},
        {.id = kPlannedVisitsReport,
         .rights = {Right::ReportPlannedVisits},
         .start = StartEntry{Section::Scheduling, "Raport zaplanowanych wizyt"},
         .opens = {Modal<TfTerm_ParGrafik>({}, Op::Refresh, Op::Refresh)}},
    };
}
