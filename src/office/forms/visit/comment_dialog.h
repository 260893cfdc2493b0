// The doctor's comment on a visit, usually added after it was closed. Key 0: the visit.
#pragma once

#include "forms/base/dialog_form.h"

class TfKomentarz : public TfABFDSetsDlg {
protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterAccept() override;
};
