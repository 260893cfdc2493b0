// Tying a visit's services to the document that settles them. All of these run inside the document's transaction.
#pragma once

#include "platform/values/error.h"
#include "platform/values/variant.h"

/// A service is no longer as the user saw it.
class ServicesChangedError : public Error {
public:
    ServicesChangedError() : Error("Usługi zostały w międzyczasie zmienione lub rozliczone na innym stanowisku.") {}
};

/// A row of opieka_wyk_uslugi as a document's form has read it.
struct SettledService {
    int id = 0;
    /// What the patient pays for all its units.
    Decimal amount;
    QString status;
};
using SettledServices = std::vector<SettledService>;

// Each raises ServicesChangedError unless every service still has its amount and a state that allows the step.
void MarkPaid(const SettledServices& services, int paymentId);
void MarkBilled(const SettledServices& services, int billId);
void MarkRefunded(const SettledServices& services, int refundId);

// These hold the row until the commit, and raise the same error when it is in another state.
void HoldUnsettledService(int id);
void HoldPaidService(int id);
