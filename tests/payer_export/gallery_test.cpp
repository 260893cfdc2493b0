#include "payer_export/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Komunikacja)

GALLERY_ACTIVITY(2802)
GALLERY_ACTIVITY(2811)
GALLERY_ACTIVITY(2804)
GALLERY_ACTIVITY(2808, {"opieka/WALIDACJA", "Brak numeru kuponu."}, {"opieka/id_opi", 1}, {"opieka/r_wizyty", "A"})
GALLERY_ACTIVITY(2890)
