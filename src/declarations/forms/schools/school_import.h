// The import of a school's pupils and their declarations from the workbooks that schools send.
#pragma once

#include "core/log.h"
#include "declarations/logic/school_import.h"
#include "forms/base/dialog_form.h"

class ReportPane;
class QProgressBar;

namespace db {
class Transaction;
}

class TfImpDeklSzkolXLS : public TfABFDSetsDlg {
public:
    const TLog& Log() const { return log_; }
    // Build sets up its own row of buttons for starting, aborting and saving the report.
    bool HasOwnAcceptButtons() const override { return true; }

private:
    void Build() override;
    void IntActInitiateExecute() override;
    bool FormCloseQuery(ModalResult result) override;
    void ChooseFile();
    void Import();
    void ImportFile(const QString& path, const TPF_Dekl_FunDod::SchoolImportOptions& options);
    void Finish(db::Transaction& transaction, const TPF_Dekl_FunDod::SchoolImportOptions& options);

    // Shared by all steps of a run; its flags also decide which buttons are enabled.
    TLog log_;
    QString status_;
    // Both pointers are null until Build has created the controls.
    ReportPane* report_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
