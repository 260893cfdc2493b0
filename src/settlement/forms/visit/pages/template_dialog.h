// A visit template's name, its look in the picker, and whether it is private, the user's default, and whether its
// empty values leave the visit's own alone. Key 0 is the template (empty for a new one), keys 1 to 6 the texts of the
// visit that it stores; the result value is the template's id.
#pragma once

#include "forms/base/dialog_form.h"

class TfRozlSchematWizyty : public TfABFDSetsDlg {
protected:
    void Build() override;
    void AfterStart() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;

private:
    QString StyledName();
    void Restyle();
    void TakeTexts();

    bool wasDefault_ = false;
};
