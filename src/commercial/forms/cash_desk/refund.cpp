/*
 * Gives back the money for a visit's services and records it as a numbered cash-out voucher, with
 * a cancellation protocol and a payout confirmation as optional papers. The confirmation's tick
 * also governs the receiver: setting it proposes the patient's name, clearing it removes the name,
 * and Validate asks for one only while it is set. The base class claims the number, ties the
 * ticked services to the refund and runs the fiscal printout. The papers and the remembered choice
 * of them follow in AfterIssue, once the refund is committed.
 */
#include "commercial/forms/cash_desk/refund.h"

#include "commercial/logic/documents.h"
#include "commercial/logic/fiscal/device.h"
#include "commercial/prints/cash_vouchers.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "forms/controls/words.h"
#include "platform/postgres/database_error.h"

using namespace ui;
using namespace TPF_SysAdmin_FunDod;

namespace {

// The bits of the papers to print, as the user's setting keeps them.
constexpr int kProtocol = 1;
// The two values share one stored number, so each must keep a bit of its own: 3 stands for both
// papers, 0 for neither.
constexpr int kVoucher = 2;

constexpr NumberSeries kSeries{
    .dateField = "data_wpisu",
    .next = TWyplata::NextNumber,
    .takeFree = TWyplata::TakeFreeNumber,
    .exists = TWyplata::NumberExists,
    .claim = TWyplata::Claim,
    .text = TWyplata::NumberText,
    .missing = "Brak numeru wypłaty.",
    .taken = "Wypłata o podanym numerze już istnieje.",
};

} // namespace

TfKomZwrotPlatnosci::TfKomZwrotPlatnosci() : NumberedDocumentForm(kSeries) {}

void TfKomZwrotPlatnosci::Build()
{
    SetCaption("Zwrot płatności");
    Query(R"sql(
        SELECT id_zwrotu, id_opi, data_wpisu, nr_w_roku, numer, nr_drukarki, odbierajacy, przyczyna
          FROM opieka_zwroty WHERE id_zwrotu = :id)sql")
        .Link("id", Key{0})
        .Id("id_zwrotu", "zwrot_seq");
    QueryPositions("id_zwrotu", "w.status_platnosci_pac IN ('Z', 'D')");
    // Neither tick is a column of the query; they last as long as the form, and only their mask is
    // remembered, as the user's default.
    dsetMain.AddMemoryField("czy_protokol", FieldType::Boolean);
    dsetMain.AddMemoryField("czy_potwierdzenie", FieldType::Boolean).onChange = [this] { ProposeReceiver(); };

    const Form refund{
        {"Przyczyna zwrotu:", Text{"przyczyna"}},
        {"Numer w roku:", NumberInYear()},
        {"Numer wypłaty:", Text{"numer"}.ReadOnly()},
    };
    const Form papers{
        Check{"czy_protokol", "Drukuj protokół anulowania sprzedaży"},
        Check{"czy_potwierdzenie", "Drukuj potwierdzenie wypłaty (KW)"},
        {"Odbierający:", Text{"odbierajacy"}.EnabledWhen([this] { return PrintsVoucher(); })},
    };
    SetContent(Column{
        Row{Group{"Zwrot", refund}.Stretch(), Group{"Wydruki", papers}.Stretch()},
        PositionsGrid(PaymentNumbers::Shown),
    });
}

void TfKomZwrotPlatnosci::InitNewRecord()
{
    // This has to come before the ticks below: setting the voucher's tick leads to
    // ProposeReceiver, which looks the patient up by the id_opi that StartDocument fills in.
    StartDocument();
    NoteFiscalPrinter();
    Field("czy_protokol") = (GetDefaultPrintRefund() & kProtocol) != 0;
    Field("czy_potwierdzenie") = (GetDefaultPrintRefund() & kVoucher) != 0;
}

void TfKomZwrotPlatnosci::ProposeReceiver()
{
    // Each change of the tick starts afresh: clearing it drops the name, and setting it again
    // brings back the patient, even if another receiver had been typed.
    if (!PrintsVoucher())
        return Field("odbierajacy").Clear();
    // concat_ws skips a null part together with its separator, so a patient without first names
    // gives the surname alone, with no trailing space.
    Field("odbierajacy") = db::Scalar(R"sql(
        SELECT concat_ws(' ', p.nazwisko, p.imiona) FROM opieka o JOIN pacjent p USING (id_pac) WHERE o.id_opi = :0)sql",
                                      Field("id_opi").Value());
}

void TfKomZwrotPlatnosci::Validate()
{
    ValidateNumber();
    RequireTicked();
    // The receiver appears on the voucher, so a refund without that paper may be saved with the
    // field empty.
    if (PrintsVoucher())
        Require("odbierajacy", "Brak odbierającego.");
}

void TfKomZwrotPlatnosci::SettleServices()
{
    MarkRefunded(TickedServices(), Field("id_zwrotu").AsInt());
}

void TfKomZwrotPlatnosci::PrintFiscal(IFiscal& printer)
{
    // The number has been claimed by this step, so the printer gets the final one. The total
    // covers the ticked services, and CashOut marks the money as leaving the desk.
    printer.PrintCashDocument({TFiscalDocument::Kind::CashOut, Field("numer").AsString(), TickedTotal()});
}

void TfKomZwrotPlatnosci::AfterIssue()
{
    const int refund = resultValue.AsInt();
    // Read once, so that the paper printed and the choice remembered below cannot differ.
    const bool protocol = Field("czy_protokol").AsBool();
    // An installation that settles by invoice gets the VAT form of the protocol, the others the
    // plain one.
    if (protocol)
        IsSettlementInvoice() ? TrKomZwrotPlatnosciVat(refund).Execute() : TrKomZwrotPlatnosci(refund).Execute();
    if (PrintsVoucher())
        TrKomPotwierdzenieWyplaty(refund).Execute();
    // Remembered after the papers are out: a choice that cannot be stored now must not cost the receiver the
    // voucher, nor alarm the cashier about a refund that is stored and printed.
    try {
        // The ticks become a mask again: the protocol alone stores 1, the voucher alone 2.
        // InitNewRecord splits it back in the next refund.
        SetDefaultPrintRefund((protocol ? kProtocol : 0) | (PrintsVoucher() ? kVoucher : 0));
    } catch (const db::ConnectionError&) {
    }
}

std::optional<CashDocumentForm::StoredDocument> TfKomZwrotPlatnosci::FindStored()
{
    // Searching by the drawn id finds this form's own refund, even if the same number was taken
    // elsewhere.
    return StoredById("id_zwrotu", R"sql(SELECT numer FROM opieka_zwroty WHERE id_zwrotu = :0)sql",
                      [](const QString& number) { return "Zwrot płatności " + number; }, Gender::Masculine);
}
