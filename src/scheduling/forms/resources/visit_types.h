// The visit parameters of the organisational units: the lengths of their visits, and whether they book by the hour.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class TfTerm_ParametryWizyt : public TfABFDSetsBrw {
public:
    QString GetSelectionTitle() override;

private:
    void Build() override;
};

/// Below the list. Visit types are neither created nor deleted here: the register of units does that.
class TfTerm_ParametryWizyt_aux : public TfABFDSetsDlg {
private:
    void Build() override;
    void Validate() override;
    void AfterAccept() override;
};
