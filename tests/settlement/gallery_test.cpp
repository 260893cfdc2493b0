#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_RozlNFZ)

GALLERY_ACTIVITY(1502, {"KATALOG_UMOW/umowa_rok", Today().year()},
                 {"KATALOG_UMOW/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"KATALOG_UMOW/czyaktualna", 1})
GALLERY_ACTIVITY(1503, {"PLAN_UMOWY/umowa_rok", Today().year()}, {"PLAN_UMOWY/id_pakietu", 3})
GALLERY_FORM(TfRozlUzupelnianieSwiadczen, .start = Op::New, .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
             .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion)
// A stay that went home, and a new one for the patient still on the ward.
GALLERY_ACTIVITY(1512, {"pacjent/id_pac", 21},
                 {"opieka/id_opi", db::Scalar<int>("SELECT id_opi FROM opieka WHERE r_wizyty = 'H' AND id_pac = 21")})
GALLERY_ACTIVITY(1511, {"pacjent/id_pac", 22})
GALLERY_ACTIVITY(1566, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/status_potw", "N"},
                 {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})
