// The certificate of the qualifying examination before vaccination, on A4, A5 and prescription size.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieZaswSzczepienie : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieZaswSzczepienie(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
