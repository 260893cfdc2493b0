// "Dziennik importów": every import of a payer's message, with the export that it answers and the error of a failed
// one.
#pragma once

#include "forms/base/browse_form.h"

/// The log's own action that its activity offers.
namespace import_log_tag {
inline constexpr int kImportFolder = 1;
} // namespace import_log_tag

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
