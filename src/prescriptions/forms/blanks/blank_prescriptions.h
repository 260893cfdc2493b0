// Printing a pile of blank prescriptions in advance: the provider, the doctor, perhaps the patient, and numbers from
// the doctor's pool. Key 0 is the patient, 0 for none.
#pragma once

#include "forms/base/dialog_form.h"

class TtvSluComboBox;

class TfReceptyWydruk : public TfABFDSetsDlg {
protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void UnitChanged();
    void DoctorChanged();
    void CountFreeNumbers();
    void Print();

    TtvSluComboBox* contracts_ = nullptr;
    int free_ = 0;
};
