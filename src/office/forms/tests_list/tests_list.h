// The results of laboratory and diagnostic tests of all patients, newest first, and the way to their editors.
#pragma once

#include "forms/base/browse_form.h"

class TfListaBadan : public TfABFDSetsBrw {
public:
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;

private:
    void OpenResult();
};
