// The health certificate on the social insurer's form N-9: the patient's diagnoses, the course of the disease from
// the stays and sick notes kept here, the supporting results, the assessment and the fitness to travel.
#pragma once

#include "referrals/forms/referral_editor.h"

class TfSkierowanieDrukZusN9 : public TfSkierowanieBase {
public:
    TfSkierowanieDrukZusN9();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    Detail hospitalStays_{"dsetPobytySzpit"};
    Detail spaStays_{"dsetPobytyUzdr"};
    Detail sickNotes_{"dsetZwolnienia"};
    Detail labResults_{"dsetBadaniaLab"};
    Detail diagnosticResults_{"dsetBadaniaDiag"};
    Detail consultations_{"dsetKonsultacje"};
};
