// The screens of the price lists, packages, contractors and contracts on the demo clinic.
#include "commercial/forms/pricelists/price_lists.h"
#include "data/db.h"
#include "support/screens/gallery.h"
#include "support/screens/shell.h"

namespace {

int DemoPriceList()
{
    return db::Scalar<int>("SELECT min(id_cennika) FROM kom_cenniki");
}

} // namespace

TEST_F(Gallery, TfKomCennik)
{
    Exhibit(*OpenForm<TfKomCennik>({.keys = {DemoPriceList()}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomCennik");
}

GALLERY_ACTIVITY(4120)
