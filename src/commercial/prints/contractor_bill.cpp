/*
 * Prints one contractor's bill, as a plain bill or as a VAT invoice, from the same class. The
 * constructor loads the header row and the title, while the positions are read only when Build
 * lays out the page from head to signatures. The total is summed from the printed positions and
 * then handed to the total row, the VAT summary and the amount due, so these cannot differ.
 * PrintContractorBill chooses the form of the document by a shared setting.
 */
#include "commercial/prints/contractor_bill.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/party.h"
#include "core/text/money_words.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"

using namespace report;

namespace {

// The contract is joined strictly, so a bill without one counts as not found. The month's name is
// joined loosely: a missing dictionary entry leaves it blank but still gives a bill.
db::Row ReadBill(int id)
{
    if (const auto bill = db::FirstRow(R"sql(
            SELECT r.numer, r.rok, r.data_wystawienia, r.termin_zaplaty, r.id_nabywcy, r.id_odbiorcy, r.opis_dod,
                   u.nr_umowy, lower(m.nazwa) AS miesiac_nazwa
              FROM kom_rachunki r
              JOIN kom_umowy u ON u.id_umowy = r.id_umowy_podst
              LEFT JOIN wart_kodowa m ON m.slownik = 'MIESIACE' AND m.kod = CAST(r.miesiac AS text)
             WHERE r.id_rachunku = :0)sql",
                                       id))
        return *bill;
    throw Error("Nie znaleziono rachunku.");
}

/// Named as the contractor of the bill's contract names the service today, else as the catalogue does.
db::Result ReadPositions(int id)
{
    // The query relies on at most one current name per contractor and service, since a second
    // would repeat the position and raise the total summed from these rows.
    return db::Rows(R"sql(
        SELECT coalesce(kk.nazwa, s.nazwa) AS nazwa, p.ilosc, p.cena, p.ilosc * p.cena AS wartosc
          FROM kom_rachunek_pozycje p
          JOIN kom_rachunki r ON r.id_rachunku = p.id_rachunku
          JOIN kom_umowy u ON u.id_umowy = r.id_umowy_podst
          JOIN kom_uslugi s ON s.id_uslugi = p.id_uslugi
          LEFT JOIN kom_kontrahent_kody_uslug kk
                 ON kk.id_kontr = u.id_kontr AND kk.id_uslugi = p.id_uslugi AND kk.czy_aktualny
         WHERE p.id_rachunku = :0
         ORDER BY upper(coalesce(kk.nazwa, s.nazwa)), p.cena)sql",
                    id);
}

} // namespace

TrKomRachunekKontr::TrKomRachunekKontr(int billId, VatColumns vat) : billId_(billId), bill_(ReadBill(billId)), vat_(vat)
{
    title_ = (vat == VatColumns::With ? "Faktura VAT nr " : "Rachunek nr ") + bill_["numer"].AsString();
}

void TrKomRachunekKontr::Build(Document& page)
{
    const bool invoice = vat_ == VatColumns::With;
    page.Footer(5).PageNumber({}, "Strona %1", kRight);
    PrintHead(page);
    // Without a buyer the recipient stands in its place.
    PrintParties(page, {{"Sprzedawca:", Party::Clinic().BillText()}, {"Wystawca:", Party::Issuer().BillText()}},
                 {{"Nabywca:", Party::Contractor(bill_["id_nabywcy"].AsInt()).BillText()},
                  {"Odbiorca:", Party::Contractor(bill_["id_odbiorcy"].AsInt()).BillText()}});

    SalesTable table(page, SettledBy::Contractor, vat_);
    // Positions both prints the rows and adds them up, so it has to run before anything that shows
    // the total.
    const Decimal total = table.Positions(ReadPositions(billId_));
    table.TotalRow(total);
    if (invoice)
        PrintVatSummary(page, table, total);
    PrintAmountDue(page, total);
    if (invoice && !bill_["opis_dod"].IsBlank())
        page.Band().Wrapped({0, 3}, bill_["opis_dod"]);

    PrintBillSignatures(page, invoice);
}

// A bill covers a month, so the date of sale is given as the month's name and the year, the same
// text that ends the title.
void TrKomRachunekKontr::PrintHead(Document& page) const
{
    constexpr double kDates = 128, kValues = 172, kLine = 4.5;
    const QString month = bill_["miesiac_nazwa"].AsString() + " " + bill_["rok"].AsString();
    // All values go into one arg call, so a percent sign with a digit inside a number is not taken
    // for a further placeholder.
    const QString title = QString("%1 nr %2\ndo umowy nr %3\nza %4")
                              .arg(vat_ == VatColumns::With ? "Faktura VAT" : "Rachunek", bill_["numer"].AsString(),
                                   bill_["nr_umowy"].AsString(), month);
    // The title wraps at 124, which leaves a gap of 4 before the dates at 128.
    page.Band(24)
        .Wrapped({0, 0, kDates - 4}, title, Size(13) | kBold)
        .Text({0, 19, kDates}, "ORYGINAŁ / KOPIA")
        .Labelled({kDates, 1}, "Data wystawienia", kValues, bill_["data_wystawienia"])
        .Labelled({kDates, 1 + kLine}, "Data sprzedaży", kValues, month);
}

// The words are simplified to single spaces before wrapping. The way of payment is fixed as a
// transfer, not read from the bill.
void TrKomRachunekKontr::PrintAmountDue(Document& page, const Decimal& total) const
{
    page.Band()
        .KeepWithNext()
        .Padding(2)
        .Text({0, 4}, "Kwota należności: " + AmountText(total), Size(10) | kBold)
        .Wrapped(AmountInWords(total).simplified());
    // Each of these bands is tied to the one after it, so the amount, the date and the way of
    // payment stay with what Build prints next, the description or the signatures.
    page.Band(4.5).KeepWithNext().Labelled({}, "Termin zapłaty:", 36, bill_["termin_zaplaty"]);
    page.Band(4.5).KeepWithNext().Labelled({}, "Sposób zapłaty:", 36, "przelew");
}

void PrintContractorBill(int billId)
{
    if (TPF_SysAdmin_FunDod::IsSettlementInvoice())
        TrKomFakturaKontr(billId).Execute();
    else
        TrKomRachunekKontr(billId).Execute();
}
