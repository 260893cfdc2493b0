// Selling a visit's unpaid services on the fiscal printer.
#pragma once

#include "commercial/forms/cash_desk/document_form.h"

class TfKomParagon : public CashDocumentForm {
private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void SettleServices() override;
    void PrintFiscal(IFiscal& printer) override;
    void StorePrinted() override;
    void AfterIssue() override;
    std::optional<StoredDocument> FindStored() override;
    QString OwnKey() const override { return "opieka_platnosci_pkey"; }

    QString deviceNumber_;
    QString receiptNumber_;
    /// Why the printed receipt has no number.
    std::optional<QString> numberError_;
};
