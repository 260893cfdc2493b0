// "Dziennik eksportów": every export to the payer with its status, the payer's confirmation and the error of a
// failed one.
#pragma once

#include "forms/base/browse_form.h"

/// The log's own action that its activity offers.
namespace export_log_tag {
inline constexpr int kExportFolder = 1;
} // namespace export_log_tag

class TfRN_EksportyLog : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Dziennik eksportów"; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void qbldrMainApply() override;

private:
    void OpenExportFolder();
};
