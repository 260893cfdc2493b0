// A bill for a visit's services or, where the installation issues those, an invoice.
#pragma once

#include "commercial/forms/cash_desk/document_form.h"

class QTabWidget;

class TfKomRachunekPac : public NumberedDocumentForm {
public:
    TfKomRachunekPac();

protected:
    /// For the bill of a visit's overdue payments: only the unpaid services, beside the earlier bills of the visit.
    enum class Offered { PaidOrNot, Unpaid };
    explicit TfKomRachunekPac(Offered offered);
    /// The page of the earlier bills, for a form that has one.
    virtual ui::Element EarlierBills() { return {}; }
    bool IsInvoice() const { return invoice_; }
    /// The new bill's page and that of the earlier bills, for a form that has both.
    QTabWidget* pages_ = nullptr;

private:
    void Build() override;
    bool HoldsChanges() override;
    ui::Element Terms();
    ui::Element StandardButtons() override;

    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void SettleServices() override;
    void AfterIssue() override;
    std::optional<StoredDocument> FindStored() override;
    QString OwnKey() const override { return "opieka_rachunki_pkey"; }
    void ActPrintExecute();

    bool IsByTransfer() const;

    const bool invoice_;
    const Offered offered_;
};
