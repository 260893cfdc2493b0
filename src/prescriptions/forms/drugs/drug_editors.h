// The editors of one drug of the clinic's own and of one compounded drug. Key 0: id_leku, none for a new drug.
// Result: id_leku after an accept, null after a deletion.
#pragma once

#include "forms/base/dialog_form.h"

class TfLek : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
};

class TfLekRecepturowy : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
};
