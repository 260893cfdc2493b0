// The referral to a hospital, on A4, A5 and prescription size, with its QR code; A4 keeps the hospital's part.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieSzpital : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieSzpital(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
