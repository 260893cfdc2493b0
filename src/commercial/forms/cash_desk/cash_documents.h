// Issuing the documents that settle a visit's services.
#pragma once

#include "platform/ui/element.h"

enum class CashDocument { Receipt, PaymentConfirmation, Bill, Refund };

/// Shows the form of a new document, and says whether one was issued. A bill is an invoice where the installation
/// issues those.
bool IssueCashDocument(CashDocument document, int visitId, int patientId);

/// Gives `form` the actions of the documents that this desk issues, and returns their buttons: "Paragon" with a fiscal
/// printer and "Potwierdzenie zapłaty" without, "Faktura" or "Rachunek", and "Zwrot płatności".
std::vector<ui::Element> CashDocumentButtons(Window& form, const Condition& enabled,
                                             const Event<void(CashDocument)>& issue);
