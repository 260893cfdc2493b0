// The patient's refusal of a proposed procedure, printed for the patient's signature.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;

class TfSkierowanieOdmowaPac : public TfSkierowanieBase {
public:
    TfSkierowanieOdmowaPac();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void ValidateKind() override;

private:
    MemoEdit* content_ = nullptr;
};
