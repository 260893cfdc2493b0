// A correction of a patient's bill or invoice on paper: the corrected document and the correction side by side, the
// one above the other. With a valid `duplicateDate` it is a duplicate made on that day.
#pragma once

#include "commercial/prints/document_parts.h"
#include "forms/reports/report_base.h"

#include <QDate>

class TrKomKorektaRachunkuPac : public TqrRapBaseClear {
public:
    explicit TrKomKorektaRachunkuPac(int correctionId, QDate duplicateDate = {}, VatColumns vat = VatColumns::Without);

protected:
    /// One line of the reference to the chain of corrected documents.
    virtual QString GetReferenceLine(const QString& number, bool isCorrection, QDate date) const;

private:
    void Build(report::Document& page) override;
    void PrintHead(report::Document& page) const;
    /// "PRZED KOREKTĄ" or "PO KOREKCIE": the document's parties, positions and payment.
    void PrintState(report::Document& page, const QString& heading, const db::Row& document) const;
    QString ReferenceText(int documentId) const;

    db::Row correction_;
    db::Row corrected_;
    QDate duplicateDate_;
    VatColumns vat_;
};

class TrKomKorektaFakturyPac : public TrKomKorektaRachunkuPac {
public:
    explicit TrKomKorektaFakturyPac(int correctionId, QDate duplicateDate = {})
        : TrKomKorektaRachunkuPac(correctionId, duplicateDate, VatColumns::With)
    {
    }

protected:
    QString GetReferenceLine(const QString& number, bool isCorrection, QDate date) const override;
};

/// As an invoice's correction where the installation issues invoices.
void PrintBillCorrection(int correctionId, int copies, QDate duplicateDate = {});
