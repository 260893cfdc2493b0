// Exporting the hospital statistical cards of a reporting period into one file for the public-health statistics.
#pragma once

#include "forms/base/dialog_form.h"

class TfRozlEksportKartyStat : public TfABFDSetsDlg {
protected:
    void Build() override;
    void IntActInitiateExecute() override;
    bool FormCloseQuery(ModalResult result) override;

private:
    void PeriodChanged();
    void ChooseFile();
    void Export();
    void Stop();

    QString folder_;
    bool running_ = false;
    bool stopping_ = false;
    int written_ = 0;
    int total_ = 0;
};
