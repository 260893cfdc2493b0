// The referral to general rehabilitation in a day centre: its purpose and the diagnoses.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;

class TfSkierowanieRehabOgolnoustr : public TfSkierowanieBase {
public:
    TfSkierowanieRehabOgolnoustr();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    MemoEdit* purpose_ = nullptr;
};
