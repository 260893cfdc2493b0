// The referral to a hospital ward, with the results and the chronic drugs that the hospital should know of.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;

class TfSkierowanieSzpital : public TfSkierowanieBase {
public:
    TfSkierowanieSzpital();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    void HospitalChanged();

    Detail labResults_{"dsetBadaniaLab"};
    Detail diagnosticResults_{"dsetBadaniaDiag"};
    Detail drugs_{"dsetLeki"};
    MemoEdit* purpose_ = nullptr;
};
