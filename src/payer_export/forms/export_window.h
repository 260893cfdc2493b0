// What the export window and the export manager share: the export path, the four options as the installation sets
// them, the exporter's filters, the run of the pipeline with its mailbox import and its stop, and the report with its
// status line, progress bar and saving.
#pragma once

#include "forms/base/dialog_form.h"
#include "payer_export/logic/pipeline/export_run.h"
#include "platform/ui/event_pump.h"

class QProgressBar;
class QWidget;
class ReportPane;
class TtvCheckBox;
class TtvCustomEdit;

class TfRN_EksportBase : public TfABFDSetsDlg {
public:
    bool HasOwnAcceptButtons() const override { return true; }
    bool LocksTaskActions() const override { return busy_; }

    /// Every report of a run ends here.
    virtual void ReportProgress(ProgressKind kind, const QString& text, int value);
    TProgressCallback Progress();

    /// The options, in the order of the list: encrypt, compress, send by mail, validate.
    struct Options {
        bool encrypt = false;
        bool compress = false;
        bool send = false;
        bool validate = false;
    } options;

    const QString& ReportText() const { return reportText_; }
    const QString& Status() const { return status_; }

protected:
    void IntActInitiateExecute() override;

    /// The path edit with its button and the four options.
    ui::Element PathAndOptions(const QString& caption);
    /// The room in which the exporter's filter controls are shown.
    ui::Element FilterRoom();
    /// The status line, the progress bar and the busy indicator of the backup.
    ui::Element StatusLines();
    /// Shows the controls of these filters, or none.
    void ShowFilters(TExpFilters* filters);

    /// Runs the entries as one run of the pipeline, after the mailbox import when mail is to be sent.
    ExportRun::End RunEntries(std::vector<ExportEntry>& entries, ExportRunOptions run);
    void StopRun();
    /// What a window writes into its report at these points of the run.
    virtual void RunStarted() {}
    virtual void EntryDone(const ExportEntry&) {}
    virtual void BackupStarting() {}
    virtual void MailStarting() {}
    bool Stopping() const { return run_ && run_->StopRequested(); }
    ExportRunOptions RunOptions() const;

    /// The pane of the report, which the window places.
    ui::Element ReportRoom();
    /// "Zapisz raport": automatically into the report folder when it is set, else where the user chooses.
    void SaveReport(const QString& typeCode);
    bool HasReport() const;
    /// A line of the report, shown and kept in the report's text.
    virtual void AddReportLine(const QString& line);
    void ClearReport();

    /// Painting for every unit of a large export would cost more than writing it.
    EventPump pump_{50};

    QString Path() const;
    void SetPath(const QString& path);
    /// The folder of the path, ending in a separator.
    QString PathFolder() const;

    /// Shows the options as they now are.
    void ShowOptions();

    bool busy_ = false;
    bool autoSaveReport_ = false;
    bool encryptOffered_ = true;
    bool compressOffered_ = true;
    bool sendOffered_ = false;
    QString reportText_;
    ReportPane* report_ = nullptr;
    QString status_ = "-";
    int progressCount_ = 0;
    QProgressBar* progress_ = nullptr;
    QProgressBar* backupBusy_ = nullptr;
    /// Whether the file chooser offers text files.
    bool textFile_ = false;

private:
    void ChoosePath();

    TtvCustomEdit* path_ = nullptr;
    TtvCheckBox* checks_[4] = {};
    QWidget* filterRoom_ = nullptr;
    QWidget* filterPanel_ = nullptr;
    ExportRun* run_ = nullptr;
};

/// A line of a report and its date and time: "2011-03-05 10:00:00".
QString ExportStamp();
