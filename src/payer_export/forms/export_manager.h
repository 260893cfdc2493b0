// "Menedżer eksportów": named schemes of exports, each entry with its message, version, stored filters and whether
// its failure stops the scheme, and the run of a scheme from top to bottom through the pipeline, with each entry's
// progress, outcome and file in the grid and every step in the report.
#pragma once

#include "forms/base/form_query.h"
#include "payer_export/forms/export_window.h"

#include <map>
#include <memory>

class DataControl;
class DataGrid;
class TtvSluComboBox;

class TfRN_EksportManager : public TfRN_EksportBase {
public:
    QString GetFormTitle() override { return "Menedżer eksportów"; }

    /// "Eksportuj": the chosen scheme's active entries in their order.
    void RunScheme();
    void AddScheme();
    void RenameScheme();
    void DeleteScheme();
    void AddEntry();
    void RemoveEntry();
    /// Moves the entry at `from` to `to`, those between moving one place towards `from`.
    void MoveEntry(int from, int to);
    void ChooseScheme(int id);

    /// What the grid's columns of the run show for an entry.
    QString EntryFile(const DataRow& row) const;
    QString DescribeParameters(const DataRow& row) const;
    Detail& Entries() { return entries_; }
    IRN_Eksporty* ExporterOf(const DataRow& row) const;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void InitNewRecord() override;
    /// The entries' filters that the user changed count as changes of the scheme.
    bool HoldsChanges() override;
    void Validate() override;
    void ReportProgress(ProgressKind kind, const QString& text, int value) override;
    void RunStarted() override;
    void EntryDone(const ExportEntry& entry) override;
    void BackupStarting() override;
    void MailStarting() override;
    void AddReportLine(const QString& line) override;

private:
    /// An entry's exporter, made anew when its message or version changes.
    struct EntryExporter {
        std::unique_ptr<IRN_Eksporty> exporter;
        QString missing;
        /// The user has changed a filter since the entry was read or saved.
        bool filtersChanged = false;
    };
    /// What the last run did with an entry.
    struct EntryRun {
        /// 0 running, 1 done, 2 failed; -1 not run.
        int picture = -1;
        int percent = 0;
        QString file;
    };

    void LoadSchemeExporters();
    /// "Ostatni eksport" of every entry as the run has left it.
    void ShowLastExports();
    void MakeExporter(Bookmark row);
    void TypeChanged();
    void ShowCurrentFilters();
    /// The version combo offers the versions of the current entry's message.
    void BindVersions();
    void SaveEntries();
    void Renumber();
    void Line(const QString& html);
    void BoldLine(const QString& text);
    void PrintParameters(const QString& description);
    static QString Time();
    bool Editing();

    Detail entries_{"ekspmng_eksporty"};
    std::map<Bookmark, EntryExporter> exporters_;
    std::map<Bookmark, EntryRun> runs_;
    /// The latest export of each message since the last run, until the entries are read again.
    std::map<QString, QString> lastExports_;
    std::map<const IRN_Eksporty*, Bookmark> rowOf_;
    Bookmark running_;
    QString pendingName_;
    QString versionsOf_;
    int page_ = 1;
    TtvSluComboBox* versions_ = nullptr;
    DataGrid* grid_ = nullptr;
    DataControl* month_ = nullptr;
};
