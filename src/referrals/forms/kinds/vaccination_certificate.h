// The certificate of the qualifying examination before an obligatory vaccination.
#pragma once

#include "referrals/forms/referral_editor.h"

class TfSkierowanieZaswSzczepienie : public TfSkierowanieBase {
public:
    TfSkierowanieZaswSzczepienie();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;
};
