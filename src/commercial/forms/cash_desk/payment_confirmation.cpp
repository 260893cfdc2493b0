/*
 * Takes the payment for a visit's unpaid services and records it as a numbered cash-in voucher,
 * with up to two printed papers. The two paper ticks live in the form alone; Papers turns them
 * into a bit mask that controls the printing, the payer's fields and the default remembered for
 * next time. On saving, the base class claims the number, ties the ticked services to the stored
 * payment and prints on the fiscal printer if the desk has one. AfterIssue prints the papers after
 * the commit, so a failure there cannot undo the payment.
 */
#include "commercial/forms/cash_desk/payment_confirmation.h"

#include "commercial/logic/codes.h"
#include "commercial/logic/documents.h"
#include "commercial/logic/fiscal/device.h"
#include "commercial/logic/party.h"
#include "commercial/prints/cash_vouchers.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "forms/controls/words.h"
#include "platform/postgres/database_error.h"

using namespace ui;

namespace {

// These values are combined with | and tested with &, and the result is stored as the user's
// setting: both papers make 3. Each must stay a distinct bit, and changing one would alter what
// the settings already stored mean.
constexpr int kPayersCopy = 1;
constexpr int kBookingOrder = 2;

constexpr NumberSeries kSeries{
    .dateField = "data_wpisu",
    .next = TWplata::NextNumber,
    .takeFree = TWplata::TakeFreeNumber,
    .exists = TWplata::NumberExists,
    .claim = TWplata::Claim,
    .text = TWplata::NumberText,
    .missing = "Brak numeru wpłaty.",
    .taken = "Wpłata o podanym numerze już istnieje.",
};

} // namespace

TfKomPotwierdzenieZaplaty::TfKomPotwierdzenieZaplaty() : NumberedDocumentForm(kSeries) {}

void TfKomPotwierdzenieZaplaty::Build()
{
    SetCaption("Potwierdzenie zapłaty");
    Query(R"sql(
        SELECT p.id_platnosci, p.id_opi, p.data_wpisu, p.nr_w_roku, p.numer, p.sposob_zaplaty, p.nr_drukarki,
               p.id_kontr, o.id_pac, CASE WHEN p.id_kontr IS NULL THEN '0' ELSE '1' END AS czy_kontrahent
          FROM opieka_platnosci p JOIN opieka o USING (id_opi) WHERE p.id_platnosci = :id)sql")
        .Link("id", Key{0})
        .Id("id_platnosci", "platnosc_seq");
    // Status 'N' alone is offered, so a service that has been paid for cannot be ticked for a new
    // payment.
    QueryPositions("id_platnosci", "w.status_platnosci_pac = 'N'");
    // Neither tick is a column of the query, so they are added as memory fields. Both report to
    // the same handler because the payer depends on whether at least one is set.
    for (const char* paper : {"czy_pokwitowanie", "czy_polecenie_ksieg"})
        dsetMain.AddMemoryField(paper, FieldType::Boolean).onChange = [this] { PapersChanged(); };

    const Form payment{
        {"Numer w roku:", NumberInYear()},
        {"Nr wpłaty:", Text{"numer"}.ReadOnly()},
        {"Sposób zapłaty:", CashOrCard()},
    };
    // The payer can be chosen only while a paper is ticked, matching PapersChanged, which empties
    // the choice when the last tick goes.
    const Column papers{
        Row{Check{"czy_pokwitowanie", "Drukuj pokwitowanie"},
            Check{"czy_polecenie_ksieg", "Drukuj polecenie księgowania"}},
        Form{{"Wpłacający:", PartyChoice(&Party::PayerText)}}.EnabledWhen([this] { return Papers() != 0; }),
    };
    SetContent(Column{
        Row{Group{"Wpłata", payment}.Stretch(2), Group{"Wydruk potwierdzenia (KP)", papers}.Stretch(3)},
        PositionsGrid(),
    });
}

void TfKomPotwierdzenieZaplaty::InitNewRecord()
{
    StartDocument();
    NoteFiscalPrinter();
    // The remembered mask is split back into ticks: 2 gives the booking order without the payer's
    // copy, 0 gives neither.
    const int papers = TPF_SysAdmin_FunDod::GetDefaultPrintKP();
    Master().Set({
        {"id_pac", GetKeyValue(2)},
        {"sposob_zaplaty", PaymentMethod::kCash},
        {"czy_pokwitowanie", (papers & kPayersCopy) != 0},
        {"czy_polecenie_ksieg", (papers & kBookingOrder) != 0},
    });
}

int TfKomPotwierdzenieZaplaty::Papers() const
{
    return (Field("czy_pokwitowanie").AsBool() ? kPayersCopy : 0) |
           (Field("czy_polecenie_ksieg").AsBool() ? kBookingOrder : 0);
}

/// The payer is named only for the papers.
void TfKomPotwierdzenieZaplaty::PapersChanged()
{
    ::Field& payer = Field("czy_kontrahent");
    // The default "0", the patient, is filled in only when the choice is blank. Ticking a second
    // paper therefore keeps a contractor already chosen, while clearing both ticks drops the
    // choice and the next tick starts again from the patient.
    if (Papers() == 0)
        payer.Clear();
    else if (payer.IsBlank())
        payer = "0";
}

void TfKomPotwierdzenieZaplaty::Validate()
{
    ValidateNumber();
    RequireTicked();
    ValidateParty();
}

void TfKomPotwierdzenieZaplaty::SettleServices()
{
    MarkPaid(TickedServices(), Field("id_platnosci").AsInt());
}

void TfKomPotwierdzenieZaplaty::PrintFiscal(IFiscal& printer)
{
    // The base class claims the number before this step, so the fiscal printout carries the number
    // that the payment is stored under, not an earlier proposal.
    printer.PrintCashDocument({TFiscalDocument::Kind::CashIn, Field("numer").AsString(), TickedTotal()});
}

void TfKomPotwierdzenieZaplaty::AfterIssue()
{
    using Paper = TrKomPotwierdzenieZaplaty;
    // The bits are tested one by one, so a mask of 3 prints both papers. resultValue is the id of
    // the payment just stored.
    if (Papers() & kPayersCopy)
        Paper(resultValue.AsInt(), Paper::Kind::PayersCopy).Execute();
    if (Papers() & kBookingOrder)
        Paper(resultValue.AsInt(), Paper::Kind::BookingOrder).Execute();
    // Remembered after the papers are out: a choice that cannot be stored now must not cost the payer the receipt,
    // nor alarm the cashier about a payment that is stored and printed.
    try {
        // Papers is read again here, so the choice made for this payment becomes the next one's
        // default, including the choice of no paper at all.
        TPF_SysAdmin_FunDod::SetDefaultPrintKP(Papers());
    } catch (const db::ConnectionError&) {
    }
}

std::optional<CashDocumentForm::StoredDocument> TfKomPotwierdzenieZaplaty::FindStored()
{
    // The id identifies this very payment, whereas a number alone could be one that another desk
    // has taken.
    return StoredById("id_platnosci", R"sql(SELECT numer FROM opieka_platnosci WHERE id_platnosci = :0)sql",
                      [](const QString& number) { return "Wpłata " + number; }, Gender::Feminine);
}
