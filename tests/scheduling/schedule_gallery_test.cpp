#include "scheduling/forms/schedules/generation.h"
#include "support/screens/shell.h"

GALLERY_ACTIVITY(2412, {"zasob/idk_zas", "POK1"}, {"zasob/typ", "MIE"})
GALLERY_ACTIVITY(2416, {"ter_wpis_grafik/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2445, {"ter_wydarzenie/idk_zas", "LEKARZ1"})
GALLERY_ACTIVITY(2450)
GALLERY_DIALOG(TfTerm_KolizjeHarm, TfTerm_KolizjeHarm({"Konflikt godzin dla personelu [LEKARZ1, 2030-01-07 08:00 - 12:00]."}).ShowModal())
