// The JGP products that the grouping of a stay or a visit found, the payer's among them, to choose one from; and the
// answer that settlement reads from the choice.
#pragma once

#include "forms/base/dialog_form.h"

/// Keys: the set (the visit's id) and its installation. The result value is the chosen group's row.
class TfJGP_Produkty_Jedn : public TfABFDSetsDlg {
protected:
    void Build() override;
};

/// What ReadGroupingResult gives: `result` 0 with the `answer` (empty when nothing was chosen), else the `message`.
struct JgpChoice {
    int result = 0;
    QString answer;
    QString message;
};

namespace TJGPHalvent {

/// Offers the groups of the stored output of the set and gives the chosen one as "^ID_POB$KOD_JEDN$version$TARYFA$
/// TARYFA_DOD$STATUS_JGP^".
JgpChoice ReadGroupingResult(int stayId);

} // namespace TJGPHalvent
