// What the doctor recommends at the end of a visit, and the date of the next one. Key 0: the visit.
#pragma once

#include "forms/base/dialog_form.h"

class TfZalecenia : public TfABFDSetsDlg {
protected:
    void Build() override;
    void AfterAccept() override;
};
