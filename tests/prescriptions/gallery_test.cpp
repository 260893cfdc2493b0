#include "data/db.h"
#include "prescriptions/forms/blanks/blank_prescriptions.h"
#include "prescriptions/forms/coupons/coupon_windows.h"
#include "prescriptions/forms/prescription/prescribed_drug.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/package.h"
#include "prescriptions/prints/prescription_form.h"
#include "prescriptions/prints/coupons/coupon_sheets.h"
#include "core/text/barcode_font.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Recepty)

GALLERY_ACTIVITY(3090)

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
    auto page = OpenForm<TfGabinetRecepty>({.keys = {prescription["id_pac"], prescription["id_opi"]}});
    Exhibit(*page, "form-TfGabinetRecepty");
    TLek drug(db::Scalar<int>("SELECT min(id_leku) FROM lek WHERE czy_recepturowy = '0'"));
    drug.LoadFromDb();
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
    CouponSheet sheet;
    sheet.header = {"Nowak Piotr", "ul. Lipowa 12/3", "05-300 Mińsk Mazowiecki (1412011)", "PESEL: 55101219008",
                    "KUPON WOLNY", "Płatnik: 07", "Nr instalacji: 00000001"};
    sheet.numbers = {"00000001000000019007", "00000001000000029004"};
    sheet.fromDates = {"261228", "261228"};
    report::Document document(CouponPage(0));
    LayOutCouponForm(document, sheet);
    ExhibitPrintout(document.LayOut("Kupony"), "TrapKupon");
}

TEST_F(Gallery, TrapRecepta)
{
    const TKuponUstawienia settings;
    for (const int format : {2, 4, 3}) {
        CouponSheet sheet;
        sheet.format = format;
        sheet.oldLayout = format == 3;
        sheet.fullPrint = true;
        sheet.ruledLines = true;
        sheet.provider = "Przychodnia Pod Lipami sp. z o.o.\n05-300 Mińsk Mazowiecki ul. Lipowa 12\nREGON: 146123459";
        sheet.regon = "146123459";
        sheet.doctor = "Anna Zielińska\nlekarz\nmedycyna rodzinna";
        sheet.licence = "5425740";
        sheet.patientBlock = "Kowalska Joanna\n05-300 Mińsk Mazowiecki, ul. Kościelna 35";
        sheet.pesel = "55101219008";
        sheet.peselBarcode = BarcEncode("551012190088");
        sheet.payerBranch = "07";
        sheet.sideData = true;
        sheet.sides = {CouponSideData{.issued = QDate(2026, 12, 28), .branch = "07", .entitlement = "X"},
                       CouponSideData{.issued = QDate(2026, 12, 28), .branch = "07", .entitlement = "X"}};
        sheet.drugs = {TLekInfos{{"Amoksycylina tabl. 500 mg\n\r2 op. x 16 tabl.\n\rDawkowanie: 2 x 1 tabl.\n\r", "100%"}},
                       TLekInfos{{"Atorwastatyna tabl. 20 mg\n\r1 op. x 30 tabl.\n\r", "30%"},
                                 {"Metformina tabl. 500 mg\n\r1 op. x 60 tabl.\n\r", "R"}}};
        sheet.numbers = {"07000000000000010189", "07000000000000010282"};
        report::Document document(CouponPage(format));
        LayOutPrescriptionForm(document, sheet, settings);
        ExhibitPrintout(document.LayOut("Recepty"), format == 2   ? "TrapRecepta"
                                                    : format == 4 ? "TrapRecepta-A4"
                                                                  : "TrapRecepta-stary-wzor");
    }
}
