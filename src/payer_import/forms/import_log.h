// "Dziennik importów": every import of a payer's message, with the export that it answers and the error of a failed
// one.
#pragma once

#include "forms/base/browse_form.h"

class TfRN_ImportyLog : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Dziennik importów"; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void qbldrMainApply() override;

private:
    void OpenAttachmentFolder();
};
