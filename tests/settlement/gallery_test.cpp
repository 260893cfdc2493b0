#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_RozlNFZ)

GALLERY_ACTIVITY(1502, {"KATALOG_UMOW/umowa_rok", Today().year()},
                 {"KATALOG_UMOW/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"KATALOG_UMOW/czyaktualna", 1})
GALLERY_ACTIVITY(1503, {"PLAN_UMOWY/umowa_rok", Today().year()}, {"PLAN_UMOWY/id_pakietu", 3})
