// The medical certificate, on A5 and prescription size, with the note on when to state a diagnosis.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieZaswLekarskie : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieZaswLekarskie(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
