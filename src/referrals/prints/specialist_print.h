// The referral to a specialist clinic, on A4, A5 and prescription size; A4 keeps room for the clinic's notes.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieSpec : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieSpec(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
