// What the doctor recommends at the end of a visit, and the date of the next one, with the sheet that the patient
// takes home. Key 0: the visit.
#pragma once

#include "forms/base/dialog_form.h"

class TfZalecenia : public TfABFDSetsDlg {
public:
    enum PrintItem { kA5, kPrescriptionSize, kTemplates };

    void PrintItem(int item);

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterAccept() override;

private:
    void PickText();

    QString drugs_;
    QString referrals_;
    bool printing_ = false;
};
