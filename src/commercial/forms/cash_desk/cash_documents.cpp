/*
 * Pairs each kind of settling document with its modal form and builds the buttons that ask for
 * one. A button does not open a form itself: it hands its kind to the caller's callback, and
 * IssueCashDocument does the opening.
 */
#include "commercial/forms/cash_desk/cash_documents.h"

#include "commercial/forms/cash_desk/patient_bill.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/cash_desk/receipt.h"
#include "commercial/forms/cash_desk/refund.h"
#include "commercial/logic/fiscal/device.h"
#include "data/settings/shared_settings.h"

namespace {

FormResult Show(CashDocument document, const Opening& opening)
{
    switch (document) {
    case CashDocument::Receipt: return ShowModalEx<TfKomParagon>(opening);
    case CashDocument::PaymentConfirmation: return ShowModalEx<TfKomPotwierdzenieZaplaty>(opening);
    case CashDocument::Bill: return ShowModalEx<TfKomRachunekPac>(opening);
    case CashDocument::Refund: return ShowModalEx<TfKomZwrotPlatnosci>(opening);
    }
    return {};
}

} // namespace

bool IssueCashDocument(CashDocument document, int visitId, int patientId)
{
    // Key 0 is left empty because the document does not exist yet;
    // CashDocumentForm::QueryPositions reads a value there as a stored document, and otherwise
    // takes the visit from key 1.
    const Opening opening{.keys = {{}, visitId, patientId}, .start = Op::New, .allow = Op::Refresh | Op::Edit};
    return Show(document, opening).value.HasValue();
}

std::vector<ui::Element> CashDocumentButtons(Window& form, const Condition& enabled,
                                             const Event<void(CashDocument)>& issue)
{
    // The callback and the kind are captured by value, since the action runs long after this
    // function has returned.
    const auto button = [&](const char* caption, const char* icon, CashDocument document) -> ui::Element {
        return form.AddAction(caption, [issue, document] { issue(document); }).Icon(icon).EnabledWhen(enabled);
    };
    return {
        FiscalPrinter() ? button("Paragon", "wallet-open", CashDocument::Receipt)
                        : button("Potwierdzenie zapłaty", "wallet-open", CashDocument::PaymentConfirmation),
        button(TPF_SysAdmin_FunDod::IsSettlementInvoice() ? "Faktura" : "Rachunek", "document-print",
               CashDocument::Bill),
        button("Zwrot płatności", "edit-undo", CashDocument::Refund),
    };
}
