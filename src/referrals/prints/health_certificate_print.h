// The social insurer's form N-9, a health certificate for benefits, filled by the treating doctor on A4.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowanieDrukZusN9 : public TrSkierowanieBaseA4 {
public:
    explicit TrSkierowanieDrukZusN9(int referral);

protected:
    void Build(report::Document& page) override;
};

namespace TPF_Skierowania_FunDod {

/// Headed sections separated by an empty line, each with its lines; a section without lines is left out.
QString JoinSections(const std::vector<std::pair<QString, QStringList>>& sections);

} // namespace TPF_Skierowania_FunDod
