// The doctor's visit templates: the list to choose one from, and the dialog that saves the current visit as one.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "office/logic/visit_templates.h"

/// The templates that the user may apply: public ones and his own. Its choice is the template's id.
class TfSchematyWizyt : public TfABFDSetsDict {
protected:
    void Build() override;
    void ActChoiceExecute() override;
};

/// Key 0: the template, none for a new one. Its texts come from `source`, which the visit form has filled.
class TfSchematWizyty : public TfABFDSetsDlg {
public:
    TSchematWizyty source;

protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
};
