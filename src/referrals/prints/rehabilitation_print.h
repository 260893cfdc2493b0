// The referral for rehabilitation procedures, on A4, A5 and prescription size: a table of the procedures, which the
// prescription size writes as a list.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieRehab : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieRehab(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
