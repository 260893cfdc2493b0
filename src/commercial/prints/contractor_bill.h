// A contractor's monthly bill on paper, or the same as a VAT invoice.
#pragma once

#include "commercial/prints/document_parts.h"
#include "forms/reports/report_base.h"

class TrKomRachunekKontr : public TqrRapBaseClear {
public:
    explicit TrKomRachunekKontr(int billId, VatColumns vat = VatColumns::Without);

private:
    void Build(report::Document& page) override;
    void PrintHead(report::Document& page) const;
    void PrintAmountDue(report::Document& page, const Decimal& total) const;

    int billId_;
    db::Row bill_;
    VatColumns vat_;
};

class TrKomFakturaKontr : public TrKomRachunekKontr {
public:
    explicit TrKomFakturaKontr(int billId) : TrKomRachunekKontr(billId, VatColumns::With) {}
};

/// As an invoice where the installation issues those.
void PrintContractorBill(int billId);
