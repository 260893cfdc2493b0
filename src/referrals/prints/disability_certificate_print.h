// The certificate of health for the disability assessment board, on A4.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieZaswNiepelnospr : public TrSkierowanieBaseA4 {
public:
    explicit TrSkierowanieZaswNiepelnospr(int referral);

protected:
    void Build(report::Document& page) override;
};
