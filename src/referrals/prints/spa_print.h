// The payer's form of a spa referral on A4: sections I to IV filled in, V and VI left for the payer.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieSanatorium : public TrSkierowanieBaseA4 {
public:
    explicit TrSkierowanieSanatorium(int referral);

protected:
    void Build(report::Document& page) override;
};
