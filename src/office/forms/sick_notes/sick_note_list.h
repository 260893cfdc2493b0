// The sick notes of all patients, to find those still to be written out or printed, to print them and to mark them
// written out.
#pragma once

#include "forms/base/browse_form.h"

class TfListaZwolnien : public TfABFDSetsBrw {
public:
    enum Tag { kShow = 1, kMarkIssued, kPrint, kPrintForEmployer };

    QString GetFormTitle() override { return "Wystawione zwolnienia"; }
    bool IsActivityCallEnabled(int code) override;
    bool IsFilterSet() override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActFilterClearExecute() override;

private:
    void ShowNote();
    void MarkIssued();
    void PrintNote(bool forEmployer);
};
