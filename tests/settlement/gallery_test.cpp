#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/positions/invoice_position_chooser.h"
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
// A stored visit of the demo clinic, with its pages open.
TEST_F(Gallery, TfRozlUzupelnianieSwiadczenOfAStoredVisit)
{
    const auto visit = db::FirstRow(R"sql(
        SELECT k.nr_kuponu, o.id_opi, o.id_pac FROM opieka o JOIN rum_kupon k ON k.id_opi = o.id_opi
         WHERE o.idk_jos IS NOT NULL ORDER BY o.id_opi LIMIT 1)sql");
    ASSERT_TRUE(visit);
    Exhibit(*OpenForm<TfRozlUzupelnianieSwiadczen>(
                {.keys = {(*visit)["nr_kuponu"], (*visit)["id_opi"], (*visit)["id_pac"], false},
                 .start = Op::Refresh,
                 .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                 .param = TfRozlUzupelnianieSwiadczen::kFromVisit}),
            "form-TfRozlUzupelnianieSwiadczen-visit");
}
GALLERY_ACTIVITY(1566, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/status_potw", "N"},
                 {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})
GALLERY_ACTIVITY(1618)
GALLERY_FORM(TfSluFakturyZakPozycje, .allow = Op::Refresh | Op::Choice)
GALLERY_ACTIVITY(1596, {"PARAMS/CZY_POZ", "N"})
