// The referral to a diagnostic laboratory for one test: the model of every kind, with a target unit, a test from
// the dictionary, texts with templates, the diagnoses and the patient's earlier results.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;

class TfSkierowanieBadanieDiag : public TfSkierowanieBase {
public:
    TfSkierowanieBadanieDiag();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;
    void SaveKindRows(int referral, bool inserted) override;

private:
    void ChooseTest();
    void PickTemplate(MemoEdit* memo);

    Detail results_{"dsetWyniki"};
    MemoEdit* purpose_ = nullptr;
    MemoEdit* preparation_ = nullptr;
};
