// The general medical certificate: the identity document, the diagnoses and the purpose.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;

class TfSkierowanieZaswLekarskie : public TfSkierowanieBase {
public:
    TfSkierowanieZaswLekarskie();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    MemoEdit* purpose_ = nullptr;
};
