#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/visit/pages/poz_tests_choice.h"
#include "settlement/forms/visit/pages/template_dialog.h"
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
GALLERY_ACTIVITY(1566, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/status_potw", "N"},
                 {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})
GALLERY_FORM(TfROZLWyborBadanPOZ, .keys = {Variant::Null(), 12}, .allow = Op::Refresh | Op::Choice)
GALLERY_FORM(TfRozlSchematWizyty, .start = Op::New, .allow = Op::New)
GALLERY_ACTIVITY(1532, {"pacjent/id_pac", 12})
GALLERY_ACTIVITY(1534, {"pacjent/id_pac", 12})
GALLERY_ACTIVITY(1596, {"PARAMS/CZY_POZ", "N"})
