// The bill and the invoice to the payer, in the old layout (one class for both kinds) and in the new one.
#pragma once

#include "forms/reports/report_base.h"

namespace payer_bill_print {
struct Bill;
}

/// The old layout: kind 1 a bill, kind 2 a VAT invoice.
class TrepRN_Rachunek : public TqrRapBaseClear {
public:
    enum Kind { kBill = 1, kInvoice = 2 };
    TrepRN_Rachunek(Kind kind, int bill);

protected:
    void Build(report::Document& page) override;

private:
    Kind kind_;
    int bill_;
};

/// What the bill and the invoice of the new layout share.
class TrepROZLRachunekNewBase : public TqrRapBaseClear {
public:
    explicit TrepROZLRachunekNewBase(int bill, bool isBill);

protected:
    void Build(report::Document& page) override;
    /// The texts that name the corrected documents, oldest first.
    virtual QString GetCorrectionChain(int bill) const;

private:
    int bill_;
    bool isBill_;
};

class TrepROZLRachunek : public TrepROZLRachunekNewBase {
public:
    explicit TrepROZLRachunek(int bill) : TrepROZLRachunekNewBase(bill, true) {}
};

class TrepROZLFaktura : public TrepROZLRachunekNewBase {
public:
    explicit TrepROZLFaktura(int bill) : TrepROZLRachunekNewBase(bill, false) {}
};

/// The printout that the settings choose for the bill: the old layout unless the new one is switched on.
void PrintPayerBill(int bill, bool invoice);
