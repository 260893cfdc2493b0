// The order for a nurse or midwife: the kinds of procedures with their descriptions, the place and their number.
#pragma once

#include "referrals/forms/referral_editor.h"

class TfSkierowaniePielegniarka : public TfSkierowanieBase {
public:
    TfSkierowaniePielegniarka();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;
    void SaveKindRows(int referral, bool inserted) override;
};
