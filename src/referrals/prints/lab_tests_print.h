// The referral to a laboratory, on A4, A5 and prescription size, with the recommendations on a page of their own.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieBadanieLab : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieBadanieLab(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
