// A patient's bill or invoice on paper. With a valid `duplicateDate` it is a duplicate made on that day.
#pragma once

#include "commercial/prints/document_parts.h"
#include "forms/reports/report_base.h"

#include <QDate>

class TrKomRachunekPac : public TqrRapBaseClear {
public:
    explicit TrKomRachunekPac(int billId, QDate duplicateDate = {}, VatColumns vat = VatColumns::Without);

private:
    void Build(report::Document& page) override;
    void PrintHead(report::Document& page) const;
    void PrintPayment(report::Document& page) const;

    db::Row bill_;
    QDate duplicateDate_;
    VatColumns vat_;
};

class TrKomFakturaPac : public TrKomRachunekPac {
public:
    explicit TrKomFakturaPac(int billId, QDate duplicateDate = {})
        : TrKomRachunekPac(billId, duplicateDate, VatColumns::With)
    {
    }
};

/// As an invoice where the installation issues those.
void PrintPatientBill(int billId, int copies, QDate duplicateDate = {});
