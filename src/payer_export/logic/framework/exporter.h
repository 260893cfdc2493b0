// The one engine on which every message to the payer is written. An exporter runs an export: it draws the export's
// number, opens the run's row in ps_eksporty, writes the message's header, its body and its tail, and assembles the
// file. A message class names its type and version, reads its filters and writes its body; most write it as units
// (for the services message, one care episode each) through the unit loop, which reads the rows of a batch of units
// by a few statements, writes and checks each unit, drops a faulty one and keeps and marks the others.
//
// The file is written under a temporary name and takes its own name only once it is complete. A unit is marked as
// sent, in one transaction with the rest of its batch, only after its text is in that file, and its text leaves the
// file again when the marking fails; a file that cannot be completed is removed and the run's marks are undone. So
// the kept file always holds exactly the units that are marked as sent in it.
#pragma once

#include "payer_export/logic/framework/element_writer.h"
#include "payer_export/logic/framework/export_filters.h"
#include "platform/xml/xml_writer.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QFile;
class XmlSchemaSet;

/// What a run tells the export dialog.
enum class ProgressKind { Error = 0, Information = 2, Percent = 5 };
using ExportProgress = std::function<void(ProgressKind kind, const QString& text, int value)>;
/// What a verification hands to a run (for the services message: the episode and the position).
using ExportParameters = std::vector<Variant>;

/// Through this the export dialog and the export manager drive any message's exporter.
class IRN_Eksporty {
public:
    virtual ~IRN_Eksporty() = default;

    /// One run into `fileName` (a folder ending in a separator, or a whole name), which becomes the file's name.
    virtual bool Execute(QString& fileName, ExportProgress progress) = 0;
    /// The checks before an export; their refusals go to `progress`.
    virtual bool CanExport(const ExportProgress& progress) = 0;
    /// A run that writes nothing anywhere: the text of what it would refuse.
    virtual QString CheckOnly(const ExportParameters& parameters) = 0;
    /// Asks a running export to stop after the unit it is writing.
    virtual void Cancel() = 0;

    virtual QString GetMessageType() const = 0;
    virtual QString GetVersion() const = 0;
    virtual QString GetSubVersion() const = 0;
    /// Of the packed file, such as ".swx".
    virtual QString GetPackageExt() const = 0;
    /// The setting that holds the payer's address for this message.
    virtual QString GetMailAddressKey() const = 0;

    virtual bool GetValidateXml() const = 0;
    virtual void SetValidateXml(bool validate) = 0;
    virtual int GetExportId() const = 0;
    virtual void SetExportId(int exportId) = 0;
    virtual int GetSchemePosition() const = 0;
    virtual void SetSchemePosition(int position) = 0;
    virtual TExpFilters& GetFilters() = 0;
    virtual bool SaveFilters() = 0;
    /// Hands over the record to export, for the messages that send one (a bill).
    virtual bool SetSourceId(const Variant& key, const QString& kind) = 0;
    /// The number of the last run.
    virtual int GetExportNo() const = 0;
};

class TRN_Eksporty : public IRN_Eksporty {
public:
    explicit TRN_Eksporty(int exportId);
    ~TRN_Eksporty() override;

    bool Execute(QString& fileName, ExportProgress progress) override;
    bool CanExport(const ExportProgress&) override { return true; }
    QString CheckOnly(const ExportParameters& parameters) override;
    void Cancel() override { stop_ = true; }

    QString GetMessageType() const override { return {}; }
    QString GetVersion() const override { return {}; }
    QString GetSubVersion() const override { return {}; }
    QString GetPackageExt() const override { return {}; }
    QString GetMailAddressKey() const override { return {}; }

    bool GetValidateXml() const override { return validateXml_; }
    void SetValidateXml(bool validate) override { validateXml_ = validate; }
    int GetExportId() const override { return exportId_; }
    void SetExportId(int exportId) override { exportId_ = exportId; }
    int GetSchemePosition() const override { return schemePosition_; }
    void SetSchemePosition(int position) override { schemePosition_ = position; }
    TExpFilters& GetFilters() override { return *filters_; }
    bool SaveFilters() override;
    bool SetSourceId(const Variant&, const QString&) override { return true; }
    int GetExportNo() const override { return exportNo_; }

    /// "Nie podano " + the field's description + CR LF.
    QString MissingValueMsg(const QString& element, const QString& attribute) const;
    QString MissingValueMsgFor(const QString& element, const QString& attribute, const QString& context,
                               int index) const;
    /// The description of a field in the missing-value messages; empty for a field nobody describes. A message
    /// class asks its base first and overrides what it knows.
    virtual QString DescribeField(const QString& element, const QString& attribute, const QString& context,
                                  int index) const;

    /// "1" when `id-inst-odb` is written, even empty.
    virtual QString WritesRecipientSystemId() const { return "1"; }

    /// The writer of the part being written; every element goes through it.
    TSAXXMLWriter& GetWriter() { return memory_; }
    const ElementWriter& Tags() const { return elements_; }

    /// The header's values, as the last run read them.
    const QString& InstallationId() const { return installationId_; }
    const QString& RecipientBranch() const { return recipientBranch_; }
    const QString& ProviderCode() const { return providerCode_; }

    /// Replaces every character that a file name cannot hold by "-".
    static QString SanitizeFileNamePart(QString text);

protected:
    /// One run (the flow of every message). `parameters` and `flags` go to WriteBody.
    bool Run(const ExportParameters& parameters, int flags);
    /// What a message's Execute does once it has read its filters: a run into `fileName`, which it hands back.
    bool RunExport(QString& fileName, ExportProgress progress, const ExportParameters& parameters = {}, int flags = 0);

    /// The missing-value messages of the message's own parameters.
    virtual QString CheckExportParams() { return {}; }
    /// The elements before the komunikat end tag.
    virtual void WriteMessageTail() {}
    /// Writes the body, part by part, through FlushBody or the unit loop. Gives the errors of the parts.
    virtual QString WriteBody(const ExportParameters& parameters, int flags);
    /// Declares the filters: the base's first, then the message's own.
    virtual void CreateFilterArray();

    /// Checks the current part, wrapped in the header and the tail, when validation is on or `force` is set, and
    /// adds what is wrong to `errors`. Does nothing when `errors` are not empty.
    bool ValidateAgainstXsd(QString& errors, bool force = false);
    /// Moves the current part to the file, or drops it with `skip`.
    void FlushBody(bool skip);

    // The unit loop. A message class selects its units, then RunUnits calls the hooks below batch by batch.
    struct UnitTally {
        int kept = 0;
        int dropped = 0;
        bool limitReached = false;
    };
    /// Writes units 0 .. count - 1; with a limit, stops once that many are kept. Adds the errors of the dropped
    /// units to `errors`, one after another.
    UnitTally RunUnits(int count, int limit, QString& errors);
    /// Reads what the units from `first` on need, by a few statements for the whole batch.
    virtual void LoadUnits(int first, int count);
    /// Writes one unit into GetWriter(). Gives its errors; a unit with errors is dropped.
    virtual QString WriteUnit(int unit);
    /// Inside the batch's transaction, after the units' text is in the file: marks the kept units as sent.
    virtual void MarkUnits(const std::vector<int>& units);
    /// Puts back what MarkUnits did in this run, when the file is not kept.
    virtual void UndoMarks();
    /// Who a unit is, for the report of a unit that failed.
    virtual QString UnitName(int unit) const;
    /// Whether WriteUnit checks its unit against the schemas itself (to put its own name before the errors).
    virtual bool ValidatesItsUnits() const { return false; }
    /// Units read and marked together.
    virtual int BatchSize() const { return 250; }

    void Report(ProgressKind kind, const QString& text, int value = 0) const;
    bool IsStopped() const { return stop_; }
    void SetStop() { stop_ = true; }
    bool IsNoOutput() const { return noOutput_; }
    void SetNoOutput(bool noOutput) { noOutput_ = noOutput; }

    /// The settlement month, contract and year of the run (for the run's row and the file name); empty when none.
    QString month;
    QString contractNumber;
    QString year;
    /// The schemas of the two namespaces: that of the prefix nfz and the message's own.
    QString firstXsdPath;
    QString secondXsdPath;
    int recordsInAll = 0;
    int recordsDone = 0;

private:
    void ReadInstallation();
    void BuildFileName(QString& path) const;
    void OpenLogRow();
    void SetStatus(const char* status, const char* confirmation = nullptr);
    QString WriteKomunikatStart();
    QString WriteSwiadczeniodawcaStart();
    void WriteHeaderAndTail();
    void OpenFile();
    void AppendToFile(const QString& text);
    void CompleteFile();
    void DiscardOutputFile();
    void WriteBatch(const std::vector<int>& units, const std::vector<QString>& parts, UnitTally& tally,
                    QString& errors);
    QString UnitFailure(int unit, const std::exception& error) const;

    int schemePosition_ = 0;
    int exportId_;
    std::unique_ptr<TExpFilters> filters_;
    TSAXXMLWriter memory_;
    ElementWriter elements_;
    std::unique_ptr<QFile> file_;
    bool validateXml_ = false;
    std::unique_ptr<XmlSchemaSet> schemas_;
    bool schemasFailed_ = false;
    bool noOutput_ = false;
    bool stop_ = false;
    bool marked_ = false;
    bool rowOpened_ = false;
    QString lastErrors_;
    QString messageNamespace_;
    QString nfzNamespace_;
    ExportProgress progress_;
    QString outputPath_;
    QString headerText_;
    QString tailText_;
    int exportNo_ = 0;
    QDateTime generated_;
    QString installationId_;
    QString providerCode_;
    QString senderSystemId_;
    QString recipientBranch_;
    QString branchFamily_;
};
