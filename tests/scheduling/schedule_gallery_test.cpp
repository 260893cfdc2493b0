/*
 * Enters the scheduling screens in the gallery by activity number, some with the path values they
 * start from, along with one dialog of booking conflicts and two printouts for the same doctor.
 * The printouts count their dates from Today(), so their periods move with the clock.
 */
#include "platform/values/clock.h"
#include "scheduling/forms/schedules/generation.h"
#include "scheduling/prints/staff_schedule.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

namespace {
// Serves the entries keyed by ter_sz_grafik/idk_zas; those under ter_wpis_grafik and
// ter_wydarzenie spell the same doctor out.
const PathValue kDoctor{"ter_sz_grafik/idk_zas", "LEKARZ1"};
} // namespace

GALLERY_ACTIVITY(2410)
GALLERY_ACTIVITY(2412, {"zasob/idk_zas", "POK1"}, {"zasob/typ", "MIE"})
GALLERY_ACTIVITY(2413, kDoctor, {"ter_sz_grafik/typ", "OSO"})
GALLERY_ACTIVITY(2414, {"ter_sz_grafik/id_sz_grafiku", 1})
GALLERY_ACTIVITY(2415, kDoctor)
GALLERY_ACTIVITY(2416, {"ter_wpis_grafik/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2417, {"ter_wpis_grafik/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2418, {"ter_wpis_grafik/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2420)
GALLERY_ACTIVITY(2430)
GALLERY_ACTIVITY(2440)
GALLERY_ACTIVITY(2445, {"ter_wydarzenie/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2446, {"ter_wydarzenie/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2450)
GALLERY_DIALOG(TfTerm_KolizjeHarm,
               TfTerm_KolizjeHarm({"Konflikt godzin dla personelu [LEKARZ1, 2030-01-07 08:00 - 12:00]."}).ShowModal())
GALLERY_PRINTOUT(TfTerm_RapHarmonogram_T100, "", "LEKARZ1", Today(), Today().addDays(7))
GALLERY_PRINTOUT(TfTerm_RapHarmonogram_T101, {true, true, true}, "1", "LEKARZ1", Today(), Today().addDays(2))
