// Taking the payment for a visit's unpaid services without a fiscal receipt: a cash-in voucher (KP).
#pragma once

#include "commercial/forms/cash_desk/document_form.h"

class TfKomPotwierdzenieZaplaty : public NumberedDocumentForm {
public:
    TfKomPotwierdzenieZaplaty();

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void SettleServices() override;
    void PrintFiscal(IFiscal& printer) override;
    void AfterIssue() override;
    std::optional<StoredDocument> FindStored() override;
    QString OwnKey() const override { return "opieka_platnosci_pkey"; }

    /// The bits of the papers to print, as the user's setting keeps them.
    int Papers() const;
    void PapersChanged();
};
