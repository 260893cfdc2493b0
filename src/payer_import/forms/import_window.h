// "Importy": the window from which the user reads the payer's answers, from files, the mailbox or the FTP server,
// with a running report that can be saved, a status line and two progress bars.
#pragma once

#include "forms/base/dialog_form.h"
#include "payer_import/logic/ftp_download.h"
#include "payer_import/logic/received_files.h"
#include "platform/ui/event_pump.h"

class QProgressBar;
class ReportPane;

class TfRN_Importy : public TfABFDSetsDlg {
public:
    /// The mailbox source; the export windows call it on a hidden instance with their own callback.
    bool ImportFromMail() { return road_.ImportFromMail(); }
    /// Every report of the road ends here; a caller may put its own in place.
    TProgressCallback OnProgress;
    void ReportProgress(ProgressKind kind, const QString& text, int value);
    QString BuildReportFileName(const QString& folder) const;

    QString GetFormTitle() override { return "Importy"; }
    bool HasOwnAcceptButtons() const override { return true; }
    bool LocksTaskActions() const override { return busy_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    /// The frame that the three sources share.
    void Run(bool ftp, const std::function<void()>& source);
    void FromFiles();
    void FromMail();
    void FromFtp();
    void CancelImport();
    void SaveReport();
    void Line(const QString& line);

    TRN_ReceivedFiles road_;
    TfRN_ImportFTP* downloader_ = nullptr;
    bool busy_ = false;
    bool ftpImport_ = false;
    bool autoSave_ = false;
    bool bothSources_ = true;
    QString status_ = "-";
    QString lastImport_;
    ReportPane* report_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QProgressBar* download_ = nullptr;
    /// Painting for every element of a large answer would cost more than reading it.
    EventPump pump_{50};
};
