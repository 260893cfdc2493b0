// The information for the referring doctor, on A4, A5 and prescription size.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieInfoDlaLekKier : public TrSkierowanieBaseA4 {
public:
    TrSkierowanieInfoDlaLekKier(int referral, ReferralPaper paper);

protected:
    void Build(report::Document& page) override;
};

namespace TPF_Skierowania_FunDod {

/// The guidance on diagnostics, drugs and the rest, numbered from 1 among those that are not empty.
QStringList NumberGuidance(const QString& diagnostics, const QString& drugs, const QString& other);

} // namespace TPF_Skierowania_FunDod
