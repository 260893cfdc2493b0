/*
 * Takes the pictures of the prescription and coupon screens and of their printouts for the
 * gallery. Forms are opened on demo data and shown under a fixed name, while printouts are either
 * prepared directly or caught by FakePrinters after a real print run. The tests mostly exhibit
 * rather than compare, so they fail only when the data or the screen is not there.
 */
#include "data/db.h"
#include "data/settings/setting.h"
#include "patients/logic/coupon_settings.h"
#include "prescriptions/forms/blanks/blank_prescriptions.h"
#include "prescriptions/forms/coupons/coupon_windows.h"
#include "prescriptions/forms/prescription/prescribed_drug.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/package.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "prescriptions/prints/prescription_form.h"
#include "prescriptions/prints/print_runs.h"
#include "support/paper/fake_printers.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Recepty)

GALLERY_ACTIVITY(3090)

namespace {

/// The demo's first visit that wrote a prescription.
db::Row DemoPrescription()
{
    // Ordering by id gives the same prescription in each run, which keeps the pictures comparable.
    // The demo has to hold at least one prescription, as the first row is taken unchecked.
    return db::Rows("SELECT id_recepty, id_opi, id_pac, nr_recepty FROM recepta ORDER BY id_recepty LIMIT 1")[0];
}

} // namespace

TEST_F(Gallery, TfGabinetRecepty)
{
    const db::Row prescription = DemoPrescription();
    auto page = OpenForm<TfGabinetRecepty>({.keys = {prescription["id_pac"], prescription["id_opi"]}});
    Exhibit(*page, "form-TfGabinetRecepty");
    TLek drug(db::Scalar<int>("SELECT min(id_leku) FROM lek WHERE czy_recepturowy = '0'"));
    drug.LoadFromDb();
    // The second picture shows the same page with a drug being written; Settle lets the page
    // finish before it is taken.
    page->DrugChosen(drug);
    Settle();
    Exhibit(*page, "form-TfGabinetRecepty-lek");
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
        // The options start from the stored settings. The ruled lines go with the new template,
        // and all three barcodes are forced on, so that the pictures show them whatever the
        // settings say.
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

TEST_F(Gallery, TrapKupon)
{
    // Two free coupons of a demo patient, as the registration prints them.
    FakePrinters printers;
    // Written before the settings object is built, because that object is constant and goes to the
    // engine as it stands.
    WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "0");
    const TKuponUstawienia settings;
    TDrukKuponow engine(settings, true);
    engine.SetSource('V');
    engine.PatientId = DemoPrescription()["id_pac"].AsInt();
    engine.UnitId = "1";
    engine.Print(2);
    ExhibitPrintout(printers.Last(), "TrapKupon");
}

TEST_F(Gallery, TrapRecepta)
{
    // The demo's prescription as the doctor prints it on the coupon-style form, with a blank numbered one beside it.
    FakePrinters printers;
    WriteSetting("ORGANIZACJA.RECEPTA\\DRUKUJ_NA_KUPONIE", 'X', "1");
    WriteSetting("ORGANIZACJA.KUPON\\DRUKUJ_LINIE", 'X', "1");
    // The whole form, frames and titles too, rather than its values on printed paper.
    WriteSetting("SYSTEM.KUPON\\WYDR_SPOSOB", 'S', "WYDRUK");
    const int prescription = DemoPrescription()["id_recepty"].AsInt();
    // Format 3 is the one pass with the new template switched off. Settings outlast a pass, so
    // both are written each time. Last() gives the latest job only, and so each printout is
    // exhibited before the next is printed.
    for (const int format : {2, 4, 3}) {
        WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', QString::number(format));
        WriteSetting("ORGANIZACJA.KUPON\\NOWY_WZOR", 'X', format == 3 ? "0" : "1");
        TrRecepta::PrintPrescriptions({prescription});
        ExhibitPrintout(printers.Last(), format == 2   ? "TrapRecepta"
                                         : format == 4 ? "TrapRecepta-A4"
                                                       : "TrapRecepta-stary-wzor");
    }
}
