/*
 * Prints a patient's bill or VAT invoice, and duplicates of either. The constructor loads one row
 * with the stored amounts and the derived payment details, and Build reads the services by that
 * row's id. PrintPatientBill chooses the variant by a shared setting, sets the number of copies
 * and runs it.
 */
#include "commercial/prints/patient_bill.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/party.h"
#include "core/text/money_words.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"

using namespace report;

namespace {

// The remaining amount is derived here: 200 due with 50 paid leaves 150. The term is a number of
// days added to the day of entry, so 10 March with 14 gives 24 March, and a null term gives the
// day of entry itself. A payment code other than the three listed gives a null sposob.
db::Row ReadBill(int id)
{
    if (const auto bill = db::FirstRow(R"sql(
            SELECT r.*, o.id_pac, CAST(o.dt_od AS date) AS data_sprzedazy,
                   r.kwota_naleznosci - r.kwota_zaplacona AS kwota_pozostala,
                   CAST(r.data_wpisu AS date) + coalesce(r.termin_zaplaty, 0) AS data_zaplaty,
                   CASE r.sposob_zaplaty WHEN 'G' THEN 'gotówka' WHEN 'K' THEN 'karta' WHEN 'P' THEN 'przelew'
                   END AS sposob
              FROM opieka_rachunki r JOIN opieka o USING (id_opi) WHERE r.id_rachunku = :0)sql",
                                       id))
        return *bill;
    throw Error("Nie znaleziono rachunku.");
}

} // namespace

TrKomRachunekPac::TrKomRachunekPac(int billId, QDate duplicateDate, VatColumns vat)
    : bill_(ReadBill(billId)), duplicateDate_(duplicateDate), vat_(vat)
{
    title_ = (vat == VatColumns::With ? "Faktura VAT nr " : "Rachunek nr ") + bill_["numer"].AsString();
}

void TrKomRachunekPac::Build(Document& page)
{
    const bool invoice = vat_ == VatColumns::With;
    const Decimal due = bill_["kwota_naleznosci"].AsDecimal();
    const Party buyer = Party::ContractorOrPatient(bill_["id_kontr"].AsInt(), bill_["id_pac"].AsInt());

    page.Footer(5).PageNumber({}, "Strona %1", kRight);
    PrintHead(page);
    PrintParties(page, {{"Sprzedawca:", Party::Clinic().BillText()}, {"Wystawca:", Party::Issuer().BillText()}},
                 {{"Nabywca:", buyer.BillText()}});

    SalesTable table(page, SettledBy::Bill, vat_);
    table.Services(ServicesOfDocument(SettledBy::Bill, bill_["id_rachunku"].AsInt()));
    // The sum that Services returns is not used: the total row, the VAT summary and the payment
    // lines all show the amount stored with the bill.
    table.TotalRow(due);
    if (invoice)
        PrintVatSummary(page, table, due);
    PrintPayment(page);
    if (invoice && !bill_["opis_dod"].IsBlank())
        page.Band().Wrapped({0, 3}, bill_["opis_dod"]);

    PrintBillSignatures(page, invoice);
}

void TrKomRachunekPac::PrintHead(Document& page) const
{
    constexpr double kDates = 128, kValues = 172, kLine = 4.5;
    Band& head = page.Band(17)
                     .Text({0, 0, kDates}, title_, Size(14) | kBold)
                     .Text({0, 7, kDates}, "ORYGINAŁ / KOPIA")
                     .Labelled({kDates, 1}, "Data wystawienia", kValues, bill_["data_wystawienia"])
                     .Labelled({kDates, 1 + kLine}, "Data sprzedaży", kValues, bill_["data_sprzedazy"]);
    // A default QDate is not valid, so callers who pass no date get no duplicate mark. The extra
    // date is the third line of the column, at 1 + 2 * 4.5 = 10.
    if (duplicateDate_.isValid())
        head.Text({0, 11, kDates}, "DUPLIKAT", Size(11) | kBold)
            .Labelled({kDates, 1 + 2 * kLine}, "Data wystawienia duplikatu", kValues, duplicateDate_);
}

// The shared function finds its fields by name, so the aliases in ReadBill must keep matching
// those names.
void TrKomRachunekPac::PrintPayment(Document& page) const
{
    PrintAmountDue(page, bill_);
}

void PrintPatientBill(int billId, int copies, QDate duplicateDate)
{
    // Taking the paper by reference to the base lets one lambda serve both classes without slicing
    // the invoice. The copies must be set before Execute.
    const auto print = [copies](TrKomRachunekPac&& paper) {
        paper.copies = copies;
        paper.Execute();
    };
    TPF_SysAdmin_FunDod::IsSettlementInvoice() ? print(TrKomFakturaPac(billId, duplicateDate))
                                               : print(TrKomRachunekPac(billId, duplicateDate));
}
