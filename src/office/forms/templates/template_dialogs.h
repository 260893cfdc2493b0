// The doctor's visit templates: how one is described in the list of the office window, and the dialog that saves
// the current visit as one.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/logic/visit_templates.h"

/// Markup: the name, then each text that the template fills in, on its own line.
QString DescribeTemplate(const TSchematWizyty& scheme);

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
