/*
 * Opens the commercial forms and prepares the printouts on known data, and hands each to an
 * Exhibit function under a name of its own. BillingGallery builds one visit with its payment,
 * refund and bill, and keeps their ids, which the tests pass on as opening keys or printout
 * arguments. Tests on plain Gallery need no visit and look up their records by code. The last test
 * also writes a correction and a contractor's bill straight into the tables, and its later steps
 * depend on the ids of those inserts.
 */
#include "billing.h"
#include "commercial/forms/bills/bill_correction.h"
#include "commercial/forms/bills/contractor_bill.h"
#include "commercial/forms/bills/contractor_bills.h"
#include "commercial/forms/bills/patient_bills.h"
#include "commercial/forms/cash_desk/cash_operations.h"
#include "commercial/forms/cash_desk/overdue_bill.h"
#include "commercial/forms/cash_desk/patient_bill.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/cash_desk/receipt.h"
#include "commercial/forms/cash_desk/refund.h"
#include "commercial/forms/catalogue/service_catalogue.h"
#include "commercial/forms/contractors/contractor_dialog.h"
#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/forms/imports/workbook_import_dialog.h"
#include "commercial/forms/insurance/patient_insurance.h"
#include "commercial/forms/recoding/service_recoding.h"
#include "commercial/forms/reviews/realisation.h"
#include "commercial/forms/services/service_choice.h"
#include "commercial/forms/services/service_history.h"
#include "commercial/forms/services/visit_settlement.h"
#include "commercial/package.h"
#include "commercial/prints/bill_correction.h"
#include "commercial/prints/cash_vouchers.h"
#include "commercial/prints/contract_realisation.h"
#include "commercial/prints/contractor_bill.h"
#include "commercial/prints/patient_bill.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/screens/printouts.h"
#include "support/workbooks.h"

GALLERY_PACKAGES(TPF_Komercja)

namespace {

/// A visit with a service of each state, and a document of each kind over them.
class BillingGallery : public Gallery {
protected:
    // The order follows the life of a service: ZASW is paid before it is refunded, and KONS-KARD
    // is paid before it is billed to the contractor. PORADA and EKG go into none of the three
    // documents.
    BillingGallery()
    {
        paid = visit.AddService("KONS-KARD", "N", 1, 10);
        visit.AddService("PORADA", "N", 2);
        visit.AddService("EKG");
        refunded = visit.AddService("ZASW");
        payment = visit.Pay({paid, refunded});
        refund = visit.Refund({refunded}, "Pacjent zrezygnował z zaświadczenia");
        bill = visit.Bill({paid}, Contractor());
    }

    Opening NewDocument() const
    {
        // The first key is the document's own id, left empty because the document is new; the
        // visit and the patient follow. A stored document puts its id there, as AStoredRefund
        // does.
        return {.keys = {{}, visit.visit, visit.patient}, .start = Op::New, .allow = Op::Refresh | Op::Edit};
    }

    CommercialVisit visit;
    int paid = 0;
    int refunded = 0;
    int payment = 0;
    int refund = 0;
    int bill = 0;
};

} // namespace

TEST_F(Gallery, TfKomZakresUslug)
{
    // Looked up by code, so the test does not depend on how the rows are numbered.
    const int range = db::Scalar<int>("SELECT id_zakresu FROM kom_zakresy_uslug WHERE kod = 'PORADY'");
    Exhibit(*OpenForm<TfKomZakresUslug>({.keys = {range}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomZakresUslug");
}

TEST_F(Gallery, TfKomUsluga)
{
    const int service = db::Scalar<int>("SELECT id_uslugi FROM kom_uslugi WHERE kod = 'PORADA'");
    Exhibit(*OpenForm<TfKomUsluga>({.keys = {service}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomUsluga");
    const int range = db::Scalar<int>("SELECT id_zakresu FROM kom_zakresy_uslug WHERE kod = 'BADANIA'");
    // The same form for a new service: its own key is empty, the range comes third, and the true
    // after it belongs to the complex variant.
    Exhibit(*OpenForm<TfKomUsluga>({.keys = {{}, {}, range, true}, .start = Op::New, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomUsluga-complex");
}

TEST_F(Gallery, TfKomUslugiKontrahenta)
{
    Exhibit(*OpenForm<TfKomUslugiKontrahenta>({.start = Op::New, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomUslugiKontrahenta");
}

/// After a run, so that its report shows what it says.
TEST_F(Gallery, TfKomImportXLS)
{
    TestSheet sheet{"Zakresy usług"};
    // The headings stand in row 4 and the data starts in row 5. PORADY is also the code that the
    // first test looks up in the database, so the import meets it as well as USG.
    sheet.Row(4, {"Kod zakresu", "Nazwa zakresu", "*Miejsce realizacji"})
        .Row(5, {"USG", "Ultrasonografia", "1"})
        .Row(6, {"PORADY", "Porady lekarskie", "1"});
    const QString path = WriteWorkbook("zakresy.xls", {sheet});
    // Built here and not through OpenForm, as its constructor takes arguments of its own. It is
    // declared before the driver, which works on it by reference and so has to go first.
    TfKomImportXLS dialog(1, nullptr, true);
    FormDriver driver(dialog);
    driver.Fill("Ścieżka pliku importu:", path);
    driver.Click("Importuj");
    Exhibit(dialog, "form-TfKomImportXLS");
}

TEST_F(BillingGallery, TheSettlementOfAVisit)
{
    // The settlement is keyed by the booking, not by the visit id that the cash documents take.
    Exhibit(*OpenForm<TfTerRozliczenieWizytyKom>(
                {.keys = {visit.booking}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfTerRozliczenieWizytyKom");
}

TEST_F(BillingGallery, TheSettlementInTheDoctorsOffice)
{
    // The same record as in the test above; only the param differs, and the suffix keeps the two
    // pictures apart.
    Exhibit(*OpenForm<TfTerRozliczenieWizytyKom>({.keys = {visit.booking},
                                                  .start = Op::Refresh,
                                                  .allow = Op::Refresh | Op::Edit,
                                                  .param = TfTerRozliczenieWizytyKom::kOfficeMode}),
            "form-TfTerRozliczenieWizytyKom-office");
}

TEST_F(BillingGallery, TheServiceHistory)
{
    Exhibit(*OpenForm<TfTerHistoriaUslug>({.keys = {visit.patient}, .start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfTerHistoriaUslug");
}

TEST_F(BillingGallery, TheServiceChoice)
{
    auto choice = OpenForm<TfTerWyborUslugi>({.allow = Op::Refresh | Op::Choice});
    // The patient and SetKomorka's value are handed over after opening, not as keys, so Settle()
    // has to come after both calls and before the picture.
    choice->SetPatient(visit.patient);
    choice->SetKomorka("1");
    Settle();
    Exhibit(*choice, "form-TfTerWyborUslugi");
}

TEST_F(BillingGallery, TheReceipt)
{
    // A named local, so that the printer stays in place until the form has been exhibited; a
    // temporary would be gone before the form opens. With no device, the "Paragon" button only
    // gives a message, as the free receipt tests show.
    const WithFiscalPrinter printer;
    Exhibit(*OpenForm<TfKomParagon>(NewDocument()), "form-TfKomParagon");
}

TEST_F(BillingGallery, TheCashDesksOwnDocuments)
{
    const WithFiscalPrinter printer;
    // These documents take no keys, as they belong to the desk and not to a visit. The last of the
    // three is only read, so it opens with Refresh instead of New.
    Exhibit(*OpenForm<TfKomWplata>({.start = Op::New, .allow = Op::Refresh | Op::Edit}), "form-TfKomWplata");
    Exhibit(*OpenForm<TfKomWyplata>({.start = Op::New, .allow = Op::Refresh | Op::Edit}), "form-TfKomWyplata");
    Exhibit(*OpenForm<TfKomStanKasy>({.start = Op::Refresh, .allow = Op::Refresh}), "form-TfKomStanKasy");
}

TEST_F(BillingGallery, TheBillOfOverduePayments)
{
    Exhibit(*OpenForm<TfKomRachunekZaleglyPac>(
                {.keys = {{}, visit.visit, visit.patient}, .start = Op::New, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomRachunekZaleglyPac");
}

TEST_F(BillingGallery, ThePaymentConfirmation)
{
    Exhibit(*OpenForm<TfKomPotwierdzenieZaplaty>(NewDocument()), "form-TfKomPotwierdzenieZaplaty");
}

TEST_F(BillingGallery, TheBill)
{
    Exhibit(*OpenForm<TfKomRachunekPac>(NewDocument()), "form-TfKomRachunekPac");
}

TEST_F(BillingGallery, TheInvoice)
{
    // Written before the form opens. The opening is the same as in TheBill, so the setting alone
    // makes the difference between the two pictures.
    WriteSetting("SYSTEM.ROZL\\CZY_FAKTURA", 'X', "1");
    Exhibit(*OpenForm<TfKomRachunekPac>(NewDocument()), "form-TfKomRachunekPac-invoice");
}

TEST_F(BillingGallery, TheRefund)
{
    // One more service, given "Z" where the constructor passes "N". It is added before the form
    // opens, so that the form finds it on the visit.
    visit.AddService("ECHO", "Z");
    Exhibit(*OpenForm<TfKomZwrotPlatnosci>(NewDocument()), "form-TfKomZwrotPlatnosci");
}

TEST_F(BillingGallery, AStoredRefund)
{
    // The refund's id now fills the first key, and Refresh is all that is allowed, so the stored
    // document is shown without editing.
    Exhibit(*OpenForm<TfKomZwrotPlatnosci>(
                {.keys = {refund, visit.visit, visit.patient}, .start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomZwrotPlatnosci-stored");
}

TEST_F(BillingGallery, TheContractor)
{
    Exhibit(*OpenForm<TfKomRejestrKontrahentow_aux>(
                {.keys = {Contractor()}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomRejestrKontrahentow_aux");
}

TEST_F(BillingGallery, TheContractorChooser)
{
    // ChooseItem opens the chooser by itself and returns no form to exhibit, so the call is handed
    // over as a function for ExhibitDialog to run.
    ExhibitDialog("form-TfSluKomKontrahenci", [] { Slu().ChooseItem(kContractors); });
}

TEST_F(BillingGallery, ThePatientsInsurance)
{
    Exhibit(
        *OpenForm<TfPacUbezpieczenieKom>({.keys = {visit.patient}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit}),
        "form-TfPacUbezpieczenieKom");
}

TEST_F(BillingGallery, ThePrintouts)
{
    using Confirmation = TrKomPotwierdzenieZaplaty;
    // One payment gives two papers, the payer's copy and the booking order, told apart by Kind
    // alone.
    ExhibitPrintout(Confirmation(payment, Confirmation::Kind::PayersCopy).Prepare(), "TrKomPotwierdzenieZaplaty");
    ExhibitPrintout(Confirmation(payment, Confirmation::Kind::BookingOrder).Prepare(),
                    "TrKomPotwierdzenieZaplaty-polecenie");
    // The next three printouts are all made from the one refund of the constructor.
    ExhibitPrintout(TrKomPotwierdzenieWyplaty(refund).Prepare(), "TrKomPotwierdzenieWyplaty");
    ExhibitPrintout(TrKomZwrotPlatnosci(refund).Prepare(), "TrKomZwrotPlatnosci");
    ExhibitPrintout(TrKomZwrotPlatnosciVat(refund).Prepare(), "TrKomZwrotPlatnosciVat");
    ExhibitPrintout(TrKomRachunekPac(bill).Prepare(), "TrKomRachunekPac");
    // The date as second argument makes this the duplicate. It is a fixed day and not Today(), so
    // this date is the same on every run.
    ExhibitPrintout(TrKomRachunekPac(bill, QDate(2026, 12, 30)).Prepare(), "TrKomRachunekPac-duplikat");
    ExhibitPrintout(TrKomFakturaPac(bill).Prepare(), "TrKomFakturaPac");
}

TEST_F(BillingGallery, TheBillsAndTheirCorrections)
{
    // The correction is a bill row whose id_rachunku_kor points at the corrected bill and which
    // copies that bill's visit, contractor and date. A bill dated in 2025 gives the number 1/2025.
    // RETURNING supplies the id for the position below and for the stored correction's form and
    // printouts.
    const int correction = db::Scalar<int>(R"(
        INSERT INTO opieka_rachunki (id_opi, id_kontr, id_rachunku_kor, data_wystawienia, nr_w_roku, numer,
                                     kwota_naleznosci, kwota_zaplacona, sposob_zaplaty, termin_zaplaty)
        SELECT id_opi, id_kontr, id_rachunku, data_wystawienia, 1, '1/' || extract(YEAR FROM data_wystawienia),
               81, 0, 'P', 14
          FROM opieka_rachunki WHERE id_rachunku = :0 RETURNING id_rachunku)",
                                           bill);
    // The position has to agree with the 81 in the row above: 90 × 1 with a 10 percent discount is
    // 9 off, which leaves 81. A position refers to the catalogue's service, so id_uslugi is read
    // from the performed service `paid`.
    db::Execute(R"(INSERT INTO opieka_rachunek_pozycje (id_rachunku, id_uslugi, cena, krotnosc, rabat_pr, rabat_zl,
                                                        stawka_ptu)
                   SELECT :0, id_uslugi, 90, 1, 10, 9, 'G' FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :1)",
                correction, paid);
    // Opened after the inserts, so that the review has both the bill and its correction to list.
    Exhibit(*OpenForm<TfKomPrzegladRachunkowPac>({.start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomPrzegladRachunkowPac");
    Exhibit(*OpenForm<TfKomPrzegladRealizacjiUmow>({.start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomPrzegladRealizacjiUmow");
    {
        // This printout takes its input through fields, which have to be set before Prepare()
        // reads them.
        TrKomPrzegladRealizacjiUslugUmowy realisation;
        realisation.contractNumber = "SOSNA/1";
        realisation.periodEnd = Today();
        ExhibitPrintout(realisation.Prepare(), "TrKomPrzegladRealizacjiUslugUmowy");
    }
    Exhibit(*OpenForm<TfKomPrzegladRealizacjiUslugPrywatnych>({.start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomPrzegladRealizacjiUslugPrywatnych");
    // A contract whose base id is its own id is a base contract and not one that hangs on another;
    // min() narrows the result to one value.
    const int contract = db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy WHERE id_umowy = id_umowy_podst");
    // The contract's id goes first and its number fourth; the two keys between them stay empty.
    Exhibit(*OpenForm<TfKomPrzegladRealizacjiUmow_aux>(
                {.keys = {contract, {}, {}, "SOSNA/1"}, .start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomPrzegladRealizacjiUmow_aux");
    // A bill for March 2025, issued on 2 April and due on 16 April, 14 days later. The contract's
    // contractor is entered both as buyer and as receiver. Fixed dates keep the forms and
    // printouts made from it the same from run to run.
    const int contractorBill = db::Scalar<int>(R"(
        INSERT INTO kom_rachunki (id_umowy_podst, rok, miesiac, nr_w_roku, numer, data_wystawienia, termin_zaplaty,
                                  id_nabywcy, id_odbiorcy, opis_dod)
        SELECT :0, 2025, 3, 1, '1/2025', DATE '2025-04-02', DATE '2025-04-16', id_kontr, id_kontr,
               'Zwolnienie na podstawie art. 43 ust. 1 pkt 18 ustawy o VAT'
          FROM kom_umowy WHERE id_umowy = :0 RETURNING id_rachunku)",
                                                 contract);
    // One position for each service found by the two codes, each of 3 at 80, which makes 240.
    db::Execute(R"(INSERT INTO kom_rachunek_pozycje (id_rachunku, id_uslugi, ilosc, cena)
                   SELECT :0, id_uslugi, 3, 80 FROM kom_uslugi WHERE kod IN ('EKG', 'PORADA'))",
                contractorBill);
    Exhibit(*OpenForm<TfKomPrzegladRachunkowKontr>({.start = Op::Refresh, .allow = Op::Refresh | Op::Delete}),
            "form-TfKomPrzegladRachunkowKontr");
    Exhibit(*OpenForm<TfKomRachunekKontr>(
                {.keys = {contractorBill}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomRachunekKontr");
    // For a new bill the first key is empty and the contract comes second; the stored bill above
    // was opened by its own id.
    Exhibit(*OpenForm<TfKomRachunekKontr>(
                {.keys = {{}, contract}, .start = Op::New, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomRachunekKontr-new");
    ExhibitPrintout(TrKomRachunekKontr(contractorBill).Prepare(), "TrKomRachunekKontr");
    ExhibitPrintout(TrKomFakturaKontr(contractorBill).Prepare(), "TrKomFakturaKontr");
    // The bill to correct is the second key. It already has the correction inserted above, but the
    // form is opened directly and not through the review's "Korekta" button, which is off for such
    // a bill.
    Exhibit(*OpenForm<TfKomKorektaRachunkuPac>({.keys = {{}, bill}, .start = Op::New, .allow = Op::Refresh | Op::Edit}),
            "form-TfKomKorektaRachunkuPac");
    Exhibit(*OpenForm<TfKomKorektaRachunkuPac>({.keys = {correction}, .start = Op::Refresh, .allow = Op::Refresh}),
            "form-TfKomKorektaRachunkuPac-stored");
    // Both printouts take the correction's own id, not that of the bill it corrects.
    ExhibitPrintout(TrKomKorektaRachunkuPac(correction).Prepare(), "TrKomKorektaRachunkuPac");
    ExhibitPrintout(TrKomKorektaFakturyPac(correction).Prepare(), "TrKomKorektaFakturyPac");
}
