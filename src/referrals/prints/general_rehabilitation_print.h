// The referral to general rehabilitation in a day centre, on A4, A5 and prescription size.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieRehabOgolnoustr : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieRehabOgolnoustr(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
