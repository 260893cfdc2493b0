// The referral to a specialist clinic, for one consultation or to be taken into its care.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;

class TfSkierowanieSpec : public TfSkierowanieBase {
public:
    TfSkierowanieSpec();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    Detail labResults_{"dsetBadaniaLab"};
    Detail diagnosticResults_{"dsetBadaniaDiag"};
    MemoEdit* purpose_ = nullptr;
};
