// The order for a nurse or midwife, at prescription size.
#pragma once

#include "referrals/prints/referral_print.h"

class TrSkierowaniePielegniarka : public TrSkierowanieBaseA4 {
public:
    explicit TrSkierowaniePielegniarka(int referral);

protected:
    void Build(report::Document& page) override;
};

namespace TPF_Skierowania_FunDod {

struct OrderedProcedure {
    bool ordered = false;
    /// Empty for the other kind.
    QString label;
    QString description;
};
/// The ordered kinds with their descriptions, an empty line between two kinds.
QString ProcedureKindsText(const std::vector<OrderedProcedure>& procedures);

} // namespace TPF_Skierowania_FunDod
