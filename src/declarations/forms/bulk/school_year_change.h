// Moving the school-medicine pupils on to the next school year, once a year.
#pragma once

#include "declarations/logic/bulk.h"
#include "forms/base/dialog_form.h"

class TtvSluComboBox;

class TfZmianaRokuSzkol : public TfABFDSetsDlg {
private:
    void Build() override;
    void IntActInitiateExecute() override;

    TPF_Dekl_FunDod::SchoolYearScope Scope();
    void Recount();
    void SchoolChanged();
    void Validate() override;
    void Run();

    int found_ = 0;
    TtvSluComboBox* schoolTypes_ = nullptr;
};
