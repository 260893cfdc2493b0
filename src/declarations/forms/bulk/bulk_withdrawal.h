// Withdrawing the declarations chosen in the register, or the one of the declaration dialog, with a report.
#pragma once

#include "core/log.h"
#include "declarations/forms/bulk/bulk_range.h"
#include "platform/ui/window.h"

class ReportPane;
class TtvCheckBox;
class TtvComboBox;
class TtvDateTimePicker;

class TfZbiorczeWycofanieDekl : public Window {
public:
    explicit TfZbiorczeWycofanieDekl(TPF_Dekl_FunDod::DeclarationChoice choice) : range_(std::move(choice)) {}

    /// Whether a run has been committed, so that the register reloads.
    bool Committed() const { return committed_; }

private:
    void Build() override;
    bool FormCloseQuery(ModalResult result) override;
    void Withdraw();
    void Validate();

    BulkRange range_;
    TLog log_;
    bool committed_ = false;
    TtvComboBox* status_ = nullptr;
    TtvDateTimePicker* date_ = nullptr;
    TtvCheckBox* deleteNew_ = nullptr;
    ReportPane* report_ = nullptr;
};
