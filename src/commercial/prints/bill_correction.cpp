/*
 * Prints a correction of a bill or invoice as two full states of the document, before and after.
 * The constructor reads both rows, the correction first because it names the document it corrects.
 * `Build` then prints the head with the chain of earlier documents, each state through
 * `PrintState`, and the signatures. The invoice variant changes the wording of one reference line
 * and turns on the VAT columns; the rest is shared.
 */
#include "commercial/prints/bill_correction.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/party.h"
#include "core/text/money_words.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "platform/values/format.h"

using namespace report;

namespace {

// Raises when there is no such bill, so the callers hold a real row. The due date is the issue
// date plus the term in days: issued on 1 March with 14 days gives 15 March, and without a term
// the issue date itself. A payment code other than G, K or P leaves `sposob` null.
db::Row ReadDocument(int id)
{
    if (const auto document = db::FirstRow(R"sql(
            SELECT r.*, o.id_pac, CAST(o.dt_od AS date) AS data_sprzedazy,
                   r.kwota_naleznosci - r.kwota_zaplacona AS kwota_pozostala,
                   r.data_wystawienia + coalesce(r.termin_zaplaty, 0) AS data_zaplaty,
                   CASE r.sposob_zaplaty WHEN 'G' THEN 'gotówka' WHEN 'K' THEN 'karta' WHEN 'P' THEN 'przelew'
                   END AS sposob
              FROM opieka_rachunki r JOIN opieka o USING (id_opi) WHERE r.id_rachunku = :0)sql",
                                           id))
        return *document;
    throw Error("Nie znaleziono rachunku.");
}

/// A base bill's positions are its services; a correction's are its own rows, in the columns of the services.
db::Result PositionsOf(const db::Row& document)
{
    const int id = document["id_rachunku"].AsInt();
    if (document["id_rachunku_kor"].IsNull())
        return ServicesOfDocument(SettledBy::Bill, id);
    // The aliases must stay those of the service columns, as both results go to the same table.
    // Only the discount in money lowers the price, the percentage is just shown: price 100,
    // discount 10 and quantity 3 give 90 a unit and 270 in all.
    return db::Rows(R"sql(
        SELECT u.nazwa, p.krotnosc, p.cena AS cena_jedn_pac, p.rabat_pr AS rabat_pac_pr, p.rabat_zl AS rabat_pac_zl,
               p.cena - coalesce(p.rabat_zl, 0) AS oplata_pac,
               p.krotnosc * (p.cena - coalesce(p.rabat_zl, 0)) AS sum_oplata_pac, NULL AS numer_platnosci
          FROM opieka_rachunek_pozycje p JOIN kom_uslugi u USING (id_uslugi)
         WHERE p.id_rachunku = :0
         ORDER BY u.kod)sql",
                    id);
}

} // namespace

// `corrected_` is found through `correction_`, so the two members must stay declared in this order
// in the class; the initialiser list alone does not decide it.
TrKomKorektaRachunkuPac::TrKomKorektaRachunkuPac(int correctionId, QDate duplicateDate, VatColumns vat)
    : correction_(ReadDocument(correctionId)),
      corrected_(ReadDocument(correction_["id_rachunku_kor"].AsInt())),
      duplicateDate_(duplicateDate),
      vat_(vat)
{
    title_ = "Korekta nr " + correction_["numer"].AsString();
}

QString TrKomKorektaRachunkuPac::GetReferenceLine(const QString& number, bool isCorrection, QDate date) const
{
    return QString(isCorrection ? "Z uwzględnieniem korekty nr %1 z dnia %2" : "Do rachunku nr %1 z dnia %2")
        .arg(number, FormatDate(date));
}

// Only the line of the base document differs for an invoice; corrections in the chain keep the
// inherited wording.
QString TrKomKorektaFakturyPac::GetReferenceLine(const QString& number, bool isCorrection, QDate date) const
{
    if (isCorrection)
        return TrKomKorektaRachunkuPac::GetReferenceLine(number, isCorrection, date);
    return QString("Do faktury VAT nr %1 z dnia %2").arg(number, FormatDate(date));
}

/// The chain oldest first, one line a document.
QString TrKomKorektaRachunkuPac::ReferenceText(int documentId) const
{
    // Walks from the given document back to the base bill, which has no `id_rachunku_kor`, and
    // puts each line in front of the earlier ones. For bill 5 corrected by 6 and then by 7, the
    // call with 6 gives the line of 5 and below it the line of 6.
    QStringList lines;
    for (int id = documentId; id != 0;) {
        const auto document = db::FirstRow(
            R"sql(SELECT numer, data_wystawienia, id_rachunku_kor FROM opieka_rachunki WHERE id_rachunku = :0)sql", id);
        // A missing document ends the list quietly, unlike in `ReadDocument`.
        if (!document)
            break;
        const bool isCorrection = !(*document)["id_rachunku_kor"].IsNull();
        lines.prepend(GetReferenceLine((*document)["numer"].AsString(), isCorrection,
                                       (*document)["data_wystawienia"].AsDate()));
        id = (*document)["id_rachunku_kor"].AsInt();
    }
    return lines.join("\r\n");
}

// The corrected document may itself be a correction; `PositionsOf` decides that for each state
// separately.
void TrKomKorektaRachunkuPac::Build(Document& page)
{
    page.Footer(5).PageNumber({}, "Strona %1", kRight);
    PrintHead(page);
    PrintState(page, "PRZED KOREKTĄ", corrected_);
    PrintState(page, "PO KOREKCIE", correction_);
    PrintSignatures(page, "Podpis i pieczęć osoby uprawnionej do wystawienia korekty",
                    "Imię i nazwisko oraz podpis osoby uprawnionej do odbioru korekty");
}

void TrKomKorektaRachunkuPac::PrintHead(Document& page) const
{
    page.Band(14).Text({0, 0}, title_, Size(14) | kBold | kCentre).Text({0, 0}, "ORYGINAŁ / KOPIA", kRight);
    // Starts at the corrected document, so the correction being printed is not listed among its
    // own references.
    page.Band().Padding(1).Wrapped({0, 0}, ReferenceText(correction_["id_rachunku_kor"].AsInt()));
    constexpr double kLine = 4.5;
    const bool duplicate = duplicateDate_.isValid();
    // A duplicate needs a third column for its date: on a width of 180 the columns start at 0, 60
    // and 120, otherwise at 0 and 90.
    const double column = page.Width() / (duplicate ? 3 : 2);
    // The band is two lines high even without a duplicate; the second line is where "DUPLIKAT"
    // goes.
    Band& dates = page.Band(2 * kLine)
                      .Labelled({0, 1}, "Data wystawienia", 36, correction_["data_wystawienia"])
                      .Labelled({column, 1}, "Data sprzedaży", column + 32, correction_["data_sprzedazy"]);
    if (duplicate)
        dates.Text({0, 1 + kLine}, "DUPLIKAT", kBold)
            .Labelled({2 * column, 1}, "Data wystawienia duplikatu", 2 * column + 48, duplicateDate_);
}

void TrKomKorektaRachunkuPac::PrintState(Document& page, const QString& heading, const db::Row& document) const
{
    const bool invoice = vat_ == VatColumns::With;
    const Decimal due = document["kwota_naleznosci"].AsDecimal();
    const Party buyer = Party::ContractorOrPatient(document["id_kontr"].AsInt(), document["id_pac"].AsInt());

    page.Band(8).KeepWithNext().Text({0, 2}, heading, Size(12) | kBold | kCentre);
    PrintParties(page, {{"Sprzedawca:", Party::Clinic().BillText()}, {"Wystawca:", Party::Issuer().BillText()}},
                 {{"Nabywca:", buyer.BillText()}});
    if (invoice && !document["opis_dod"].IsBlank())
        page.Band().Wrapped({0, 1}, document["opis_dod"]);

    // The services go in before the total row and the VAT summary, which takes the filled table.
    // The total is the amount stored with the document, not a sum of the printed positions.
    SalesTable table(page, SettledBy::Bill, vat_);
    table.Services(PositionsOf(document));
    table.TotalRow(due);
    if (invoice)
        PrintVatSummary(page, table, due);

    PrintAmountDue(page, document);
    page.Gap(4);
}

void PrintBillCorrection(int correctionId, int copies, QDate duplicateDate)
{
    // The paper is taken by reference to the base class, so an invoice's correction keeps its own
    // `GetReferenceLine`. Only the chosen branch constructs a paper and reads the database.
    const auto print = [copies](TrKomKorektaRachunkuPac&& paper) {
        paper.copies = copies;
        paper.Execute();
    };
    TPF_SysAdmin_FunDod::IsSettlementInvoice() ? print(TrKomKorektaFakturyPac(correctionId, duplicateDate))
                                               : print(TrKomKorektaRachunkuPac(correctionId, duplicateDate));
}
