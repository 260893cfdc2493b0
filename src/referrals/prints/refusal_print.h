// The patient's refusal, on A4 and A5, with the line for the patient's signature.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieOdmowaPac : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieOdmowaPac(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
