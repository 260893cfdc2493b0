// The choice of the POZ tests done for a patient, out of the current tests of the dictionary. Key 0 is the dataset of
// tests that "Wybierz" fills (null: the list is only looked at), key 1 the patient.
#pragma once

#include "forms/base/dialog_form.h"

class TfROZLWyborBadanPOZ : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return Caption(); }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;

private:
    bool IsTestChosen(const QString& code);
    void MarkChosenTests();
    void ApplyFilter();
    void Choose();

    Detail tests_{"dsetPomoc"};
    Dataset* target_ = nullptr;
    QString patientName_;
    QString patientPesel_;
};
