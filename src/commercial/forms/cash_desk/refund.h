// Giving back the money for a visit's paid services: a cash-out voucher (KW).
#pragma once

#include "commercial/forms/cash_desk/document_form.h"

class TfKomZwrotPlatnosci : public NumberedDocumentForm {
public:
    TfKomZwrotPlatnosci();

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void SettleServices() override;
    void PrintFiscal(IFiscal& printer) override;
    void AfterIssue() override;
    std::optional<StoredDocument> FindStored() override;
    QString OwnKey() const override { return "opieka_zwroty_pkey"; }

    bool PrintsVoucher() const { return Field("czy_potwierdzenie").AsBool(); }
    void ProposeReceiver();
};
