// The certificate of health for the board that assesses the degree of disability.
#pragma once

#include "referrals/forms/referral_editor.h"

class TfSkierowanieZaswNiepelnospr : public TfSkierowanieBase {
public:
    TfSkierowanieZaswNiepelnospr();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    Detail labResults_{"dsetBadaniaLab"};
    Detail diagnosticResults_{"dsetBadaniaDiag"};
    Detail consultations_{"dsetKonsultacje"};
};
