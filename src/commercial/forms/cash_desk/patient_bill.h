// A bill for a visit's services or, where the installation issues those, an invoice.
#pragma once

#include "commercial/forms/cash_desk/document_form.h"

class TfKomRachunekPac : public NumberedDocumentForm {
public:
    TfKomRachunekPac();

private:
    void Build() override;
    bool HoldsChanges() override;
    ui::Element Terms();
    ui::Element StandardButtons() override;

    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void SettleServices() override;
    void AfterAccept() override;
    void ActPrintExecute();

    bool IsByTransfer() const;

    const bool invoice_;
};
