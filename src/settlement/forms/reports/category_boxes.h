// The boxes of the kinds of position that marking takes first, as the marking screens show them.
#pragma once

#include "settlement/logic/reports/month_marking.h"

class TtvCheckBox;

struct CategoryBoxes {
    TtvCheckBox *correcting = nullptr, *otherBranch = nullptr, *lifeSaving = nullptr, *emergency = nullptr,
                *eu = nullptr, *decision = nullptr, *wrong = nullptr, *ordinary = nullptr, *entitlement = nullptr,
                *liability = nullptr;

    /// The positions the payer found wrong count only where the screen says so.
    report_marking::Categories Ticked(bool withWrong) const;
};
