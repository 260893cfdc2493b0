// "Eksport": the window from which the user sends the payer one message, or the month's set of them (the full export,
// kind 0), which it also runs by itself when its activity is scheduled. The exporter's filters are shown above the
// options; every step is written into the report.
#pragma once

#include "payer_export/forms/export_window.h"
#include "platform/ui/window.h"

#include <memory>

class TfRN_Eksport : public TfRN_EksportBase {
public:
    TfRN_Eksport();
    ~TfRN_Eksport() override;

    QString GetFormTitle() override;

    /// "Eksportuj".
    void Export();
    /// "Anuluj eksport".
    void CancelExport() { StopRun(); }
    IRN_Eksporty* CurrentExporter() const { return exporter_.get(); }
    QString VersionText() const { return version_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void RunStarted() override;
    void EntryDone(const ExportEntry& entry) override;

private:
    int Kind() const;
    void ExportOne(const QString& file);
    void ExportAll();
    /// The closing lines of a run.
    void End(ExportRun::End end, const QString& file, bool hasFile);
    void ScheduledRun();

    std::unique_ptr<IRN_Eksporty> exporter_;
    QString version_;
    Timer scheduled_;
};
