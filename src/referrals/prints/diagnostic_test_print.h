// The referral to a diagnostic laboratory, on A4, A5 and prescription size, with its QR code and, when the test
// needs one, a page of how to prepare for it.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieBadanieDiag : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieBadanieDiag(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};
