/*
 * Lays out three papers: the confirmation of a payment, the confirmation of a refund and the
 * protocol of a cancelled sale. Each constructor reads its row and raises if there is none;
 * `Build` prints head, parties, services and total from it. The two confirmations share
 * `PrintAmounts` and `PrintIssuer`, while the protocol uses the sales table and its total.
 */
#include "commercial/prints/cash_vouchers.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/codes.h"
#include "commercial/logic/party.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace report;

namespace {

// A payment marked `czy_paragon` counts as not found, so no confirmation can be made for it. The
// join brings the patient, who is needed to name the payer.
db::Row ReadPayment(int id)
{
    if (const auto payment = db::FirstRow(R"sql(
            SELECT p.id_platnosci, p.numer, p.id_kontr, o.id_pac FROM opieka_platnosci p JOIN opieka o USING (id_opi)
             WHERE p.id_platnosci = :0 AND NOT p.czy_paragon)sql",
                                          id))
        return *payment;
    throw Error("Nie znaleziono wpłaty.");
}

db::Row ReadRefund(int id)
{
    if (const auto refund = db::FirstRow(R"sql(SELECT * FROM opieka_zwroty WHERE id_zwrotu = :0)sql", id))
        return *refund;
    throw Error("Nie znaleziono zwrotu.");
}

// The date is that of printing, not one stored with the payment or refund: a copy printed a day
// later carries the later date.
void PrintHead(Document& page, const QString& title, const QString& documentName = {})
{
    page.Band(8).Text({}, title, Size(14) | kBold);
    page.Band(7)
        .Text({0, 0, 90}, documentName, Size(11))
        .Text({100, 1}, "Data wystawienia: " + FormatDate(Today()), kRight);
}

void PrintTotal(Document& page, const Decimal& total)
{
    page.Band(8).Text({0, 2}, "Razem: " + AmountText(total), Size(10) | kBold | kRight);
}

/// All services are listed, and those that still have `status` are added up.
void PrintAmounts(Document& page, const QString& title, const db::Result& services, const char* status)
{
    Table(page,
          {Column("Lp.", 8).Ordinal("."), Column(title, 0, "nazwa"), Column("Kwota", 26, "sum_oplata_pac").Money()})
        .Rows(services);
    // With services of 100 and 50 still paid and one of 30 since refunded, a payment's
    // confirmation lists all three and totals 150.
    Decimal total;
    for (const db::Row& row : services)
        if (row["status_platnosci_pac"] == status)
            total += row["sum_oplata_pac"].AsDecimal();
    PrintTotal(page, total);
}

// Names the user who prints, not the one who took the payment. The band is returned so that a
// caller can add to the same line.
Band& PrintIssuer(Document& page)
{
    const QString user = db::Scalar<QString>(R"sql(SELECT nazwa FROM dbap_uzytkownicy WHERE kod = get_dbap_user())sql");
    return page.Band(20).Labelled({0, 10, 90}, "Wystawił:", user);
}

} // namespace

TrKomPotwierdzenieZaplaty::TrKomPotwierdzenieZaplaty(int paymentId, Kind kind)
    : payment_(ReadPayment(paymentId)), kind_(kind)
{
    title_ = "Potwierdzenie wpłaty nr " + payment_["numer"].AsString();
}

// `kind_` changes only the name under the title; both kinds have the same content.
void TrKomPotwierdzenieZaplaty::Build(Document& page)
{
    const Party payer = Party::ContractorOrPatient(payment_["id_kontr"].AsInt(), payment_["id_pac"].AsInt());
    PrintHead(page, title_, kind_ == Kind::PayersCopy ? "Pokwitowanie" : "Polecenie księgowania");
    PrintParties(page, {{"Przyjął:", Party::Clinic().StampText()}}, {{"Wpłacił:", payer.PayerText()}});
    PrintAmounts(page, "Cel wpłaty", ServicesOfDocument(SettledBy::Payment, payment_["id_platnosci"].AsInt()),
                 PaymentStatus::kPaid);
    PrintIssuer(page).Text({100, 10, 32}, "Kwotę otrzymałem:", kBold).Rule({132, 14}, kDotted);
}

TrKomPotwierdzenieWyplaty::TrKomPotwierdzenieWyplaty(int refundId) : refund_(ReadRefund(refundId))
{
    title_ = "Potwierdzenie wypłaty nr " + refund_["numer"].AsString();
}

void TrKomPotwierdzenieWyplaty::Build(Document& page)
{
    PrintHead(page, title_);
    // The recipient is the text kept with the refund, not a party looked up by its id.
    PrintParties(page, {{"Wypłacił:", Party::Clinic().StampText()}}, {{"Odebrał:", refund_["odbierajacy"].AsString()}});
    PrintAmounts(page, "Usługa", ServicesOfDocument(SettledBy::Refund, refund_["id_zwrotu"].AsInt()),
                 PaymentStatus::kRefunded);
    PrintIssuer(page);
}

TrKomZwrotPlatnosci::TrKomZwrotPlatnosci(int refundId, VatColumns vat)
    : TqrRapBaseClear("Protokół anulowania sprzedaży"), refund_(ReadRefund(refundId)), vat_(vat)
{
}

void TrKomZwrotPlatnosci::Build(Document& page)
{
    PrintHead(page, title_);
    PrintParties(page, {{"Sprzedawca:", Party::Clinic().StampText()}},
                 {{"Przyczyna anulowania sprzedaży:", refund_["przyczyna"].AsString()}});
    const db::Result services = ServicesOfDocument(SettledBy::Refund, refund_["id_zwrotu"].AsInt());
    // The total is what the table returns for its services, without the selection by status that
    // `PrintAmounts` makes.
    PrintTotal(page, SalesTable(page, SettledBy::Refund, vat_).Services(services));
    PrintSignatures(page, {}, "Podpis osoby odbierającej protokół");
}
