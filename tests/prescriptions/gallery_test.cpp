#include "data/db.h"
#include "prescriptions/forms/blanks/blank_prescriptions.h"
#include "prescriptions/forms/coupons/coupon_windows.h"
#include "prescriptions/forms/prescription/prescribed_drug.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/package.h"
#include "prescriptions/prints/prescription_form.h"
#include "support/screens/printouts.h"

GALLERY_PACKAGES(TPF_Recepty)

namespace {

/// The demo's first visit that wrote a prescription.
db::Row DemoPrescription()
{
    return db::Rows("SELECT id_recepty, id_opi, id_pac, nr_recepty FROM recepta ORDER BY id_recepty LIMIT 1")[0];
}

} // namespace

TEST_F(Gallery, TfGabinetRecepty)
{
    const db::Row prescription = DemoPrescription();
    Exhibit(*OpenForm<TfGabinetRecepty>({.keys = {prescription["id_pac"], prescription["id_opi"]}}),
            "form-TfGabinetRecepty");
}

TEST_F(Gallery, TfPrzepisanyLek)
{
    const int line = db::Scalar<int>("SELECT min(id_wpisu) FROM recepta_leki");
    Exhibit(*OpenForm<TfPrzepisanyLek>({.keys = {line}, .allow = Op::Refresh | Op::Edit}), "form-TfPrzepisanyLek");
}

TEST_F(Gallery, TrRecepta)
{
    const db::Row prescription = DemoPrescription();
    for (const bool newTemplate : {false, true}) {
        PrescriptionFormOptions options = PrescriptionFormOptions::Read();
        options.newTemplate = newTemplate;
        options.ruledLines = newTemplate;
        options.peselBarcode = options.npwzBarcode = options.regonBarcode = true;
        const std::optional<PrescriptionSheet> sheet = TrRecepta::LoadPrescriptionSheet(
            prescription["id_recepty"].AsInt(), {.nr_recepty = prescription["nr_recepty"].AsString()}, options);
        ASSERT_TRUE(sheet);
        ExhibitPrintout(TrReceptaPrintout({*sheet}, options).Prepare(),
                        newTemplate ? "TrRecepta-nowy-wzor" : "TrRecepta");
    }
}

GALLERY_FORM(TfKuponWydruk, .keys = {1, QString(), QString()}, .start = Op::None, .allow = {})
GALLERY_FORM(TfKuponRejestracja, .keys = {1}, .start = Op::None, .allow = {})
GALLERY_FORM(TfKuponAnulowaniePrzywracanie, .start = Op::None, .allow = {})
GALLERY_FORM(TfReceptyWydruk, .keys = {1}, .start = Op::None, .allow = {})
