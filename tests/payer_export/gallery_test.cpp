/*
 * Registers the screens of the TPF_Komunikacja package and one printout with the gallery macros.
 * Activities are named by number; 2808 also passes name and value pairs under opieka. The printout
 * gets its title and report lines as literals, with fixed times, so its input is the same on every
 * run.
 */
#include "payer_export/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Komunikacja)

GALLERY_ACTIVITY(2802)
GALLERY_ACTIVITY(2811)
GALLERY_ACTIVITY(2812)
GALLERY_ACTIVITY(2813)
GALLERY_ACTIVITY(2814)
GALLERY_ACTIVITY(2815)
GALLERY_ACTIVITY(2816)
GALLERY_ACTIVITY(2804)
GALLERY_ACTIVITY(2808, {"opieka/WALIDACJA", "Brak numeru kuponu."}, {"opieka/id_opi", 1}, {"opieka/r_wizyty", "A"})
GALLERY_ACTIVITY(2890)
GALLERY_ACTIVITY(2821)

#include "payer_export/prints/export_report_print.h"
#include "support/screens/printouts.h"

GALLERY_PRINTOUT(TrRN_EksportRaport, "Miesięczny",
                 QStringList{"————— [2011-04-02 08:00:00] Rozpoczęto eksport schematu \"Miesięczny\", wersja 1.0. —————",
                             "[08:00:01:250] Rozpoczęto eksport: SWIAD 3;1.2", "Parametry: Nr umowy: U1",
                             "  [Informacja] Eksport zakończony.",
                             "[08:00:03:100] Eksport schematu zakończony pomyślnie."})
