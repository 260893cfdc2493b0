/*
 * Lists the activities, forms, dialogs and printouts of the scheduling package that the gallery
 * covers, one macro line for each with the keys or arguments it is given. The constants at the top
 * are shared by several lines, so that related screens show the same queue, entry and doctor. The
 * last printout needs a row in the database first and is therefore written out as a test of its
 * own.
 */
#include "patients/package.h"
#include "platform/values/clock.h"
#include "scheduling/forms/queues/realised_entries_dialog.h"
#include "scheduling/forms/queues/strike_off_dialog.h"
#include "scheduling/package.h"
#include "scheduling/prints/bookings_to_move.h"
#include "scheduling/prints/daily_schedule.h"
#include "scheduling/prints/weekly_schedule.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Pacjent, TPF_Rezerwacje)

namespace {
const PathValue kQueue{"kolejka/id_kolejki", 1};
// Activities 2456, 2457 and 2461 get this entry together with kQueue while 2459 gets it alone, so
// another id has to suit all four.
const PathValue kEntry{"plan_przyjecie/id_plan_przyj", 16};
const ScheduleScope kDoctor{"LEKARZ1"};
constexpr DailyScheduleColumns kEverything{true, true, true, true, true, true, true, true};
} // namespace

GALLERY_ACTIVITY(2451)
GALLERY_ACTIVITY(2452, {"kolejka/id_kolejki", 2})
GALLERY_ACTIVITY(2454, kQueue)
GALLERY_ACTIVITY(2456, kQueue, kEntry)
GALLERY_ACTIVITY(2457, kQueue, kEntry)
GALLERY_ACTIVITY(2459, kEntry)
GALLERY_ACTIVITY(2461, kQueue, kEntry)
GALLERY_ACTIVITY(2463, kQueue)
GALLERY_ACTIVITY(2464, kQueue, {"kolejka_stat/id_stat", 31})
GALLERY_ACTIVITY(2480)
GALLERY_ACTIVITY(2490)
GALLERY_ACTIVITY(2500)
GALLERY_ACTIVITY(2510)
GALLERY_ACTIVITY(2520)
GALLERY_FORM(TfKolWizytyPac, .keys = {16}, .allow = Op::Refresh | Op::Choice)
GALLERY_DIALOG(TfAktywnePozKolPac, TfAktywnePozKolPac::Execute(166, "2"))

GALLERY_FORM(TfTerm_RapRezerwacje, .keys = {"LEKARZ1", Today(), Today()})
GALLERY_PRINTOUT(TrTerm_RapRezerwacje_T102, kDoctor, Today(), kEverything)
GALLERY_PRINTOUT(TrTerm_RapRezerwacje_T102_2, kDoctor, Today(), kEverything)
GALLERY_PRINTOUT(TrTerm_RapRezerwacje_T103, kDoctor, Today())

TEST_F(Gallery, TfTerm_RapRezerwacjeDoPrzen)
{
    // The row must be there before Prepare() is called below. It runs from today to tomorrow and
    // so covers the one day that the printout is asked for.
    db::Execute("INSERT INTO ter_wpis_grafik (idk_zas, dt_start, dt_stop, pow_niedost) VALUES ('LEKARZ1', :0, :1, 'U')",
                Today(), Today().addDays(1));
    ExhibitPrintout(TfTerm_RapRezerwacjeDoPrzen({"LEKARZ1", Today(), Today()}).Prepare(),
                    "TfTerm_RapRezerwacjeDoPrzen");
}
