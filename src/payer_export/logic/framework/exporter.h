// The one engine on which every message to the payer is written. A format (export_format.h) says what its message is;
// the engine runs it: it undoes what abandoned runs of the type left, draws the export's number, opens the run's row
// in ps_eksporty, writes the header, selects the units, reads each batch of them by the format's few statements,
// writes each unit through the format's element table inside its groups, checks the batch against the payer's schemas
// (its units alone only when it fails), drops a faulty unit, and puts the batch into the file and its marks into the
// database.
//
// The file is written under a temporary name and takes its own name only once it is complete. A batch's text is in
// the file before its marks are set, in one transaction that journals them (export_journal.h), and leaves the file
// again when that transaction fails. A run that fails, is stopped without output or is discarded is undone from the
// journal and its file removed; a run whose station dies is undone so by the next run of its type. So a kept file
// holds exactly what is marked as sent, and nothing marked as sent lacks a file.
//
// A run ends with one outcome: "Z" with its file in place (its counts reported only then), "A" when it was only a
// check or was discarded, "B" with the text of what failed; Execute gives false whenever it failed.
#pragma once

#include "payer_export/logic/framework/element_writer.h"
#include "payer_export/logic/framework/export_filters.h"
#include "payer_export/logic/framework/export_format.h"
#include "payer_export/logic/framework/export_journal.h"
#include "payer_export/logic/framework/progress.h"
#include "platform/postgres/connection.h"
#include "platform/postgres/statement.h"
#include "platform/xml/xml_writer.h"

#include <QDateTime>

#include <memory>
#include <type_traits>

class ExportFile;
class XmlSchemaSet;

/// What a run tells the export dialog.
using ExportProgress = TProgressCallback;
/// What a verification hands to a run (for the services message: the episode and the position).
using ExportParameters = std::vector<Variant>;

/// How a run ended.
struct ExportOutcome {
    /// 'Z' done, its file in place (or nothing to send); 'A' a check, or nothing kept; 'B' failed.
    char status = 'Z';
    QString text;
    bool Failed() const { return status == 'B'; }
};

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
    /// Asks the export to stop after the unit it is writing, or, before it runs, not to start.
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
    virtual const ExportOutcome& Outcome() const = 0;
};

class TRN_Eksporty : public IRN_Eksporty {
public:
    /// `format` outlives the exporter (a format's description is a static of its file).
    TRN_Eksporty(const ExportFormat& format, int exportId);
    ~TRN_Eksporty() override;

    bool Execute(QString& fileName, ExportProgress progress) override;
    bool CanExport(const ExportProgress&) override { return true; }
    QString CheckOnly(const ExportParameters& parameters) override;
    void Cancel() override { stop_ = true; }

    QString GetMessageType() const override { return format_.type; }
    QString GetVersion() const override { return format_.version; }
    QString GetSubVersion() const override { return format_.subVersion; }
    QString GetPackageExt() const override { return format_.packageExtension; }
    QString GetMailAddressKey() const override { return format_.mailKey; }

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
    const ExportOutcome& Outcome() const override { return outcome_; }

    const ExportFormat& Format() const { return format_; }
    const TExpFilters& Filters() const { return *filters_; }
    /// "Nie podano " + the field's description + CR LF.
    QString MissingValueMsg(const QString& element, const QString& attribute) const;
    /// The description of a field in the missing-value messages: the header's, else the format's element table's;
    /// empty for a field nobody describes.
    virtual QString DescribeField(const QString& element, const QString& attribute) const;

    /// The header's values, as the last run read them.
    const QString& InstallationId() const { return installationId_; }
    const QString& RecipientBranch() const { return recipientBranch_; }
    const QString& ProviderCode() const { return providerCode_; }
    const QString& SenderSystem() const { return senderSystemId_; }
    /// When the run's message was made, to the second.
    const QDateTime& Generated() const { return generated_; }

    /// Replaces every character that a file name cannot hold by "-".
    static QString SanitizeFileNamePart(QString text);
    /// An attribute of a format's own `komunikat` that carries the header value of its name (HeaderValues), required
    /// and described as the full header describes that value; cut to `cut` characters.
    static AttributeSpec HeaderAttribute(const char* name, int cut = 0);

    struct UnitTally {
        int selected = 0;
        int kept = 0;
        int dropped = 0;
        bool limitReached = false;
    };

protected:
    // What a format's class writes. Each has the engine's answer for a format that does not need it.

    /// The filters' values for the run: the settlement month, contract and year of its row and file name, as much of
    /// them as the format's period names.
    virtual void TakeFilters();
    /// The missing-value messages of the format's own parameters.
    virtual QString CheckExportParams() { return {}; }
    /// The units of the run, ordered by the groups' keys; a verification's parameters choose some. By default the
    /// format's selection with its values, and none when it has no selection.
    virtual std::optional<db::Statement> SelectUnits(const ExportParameters& parameters);
    /// Named values of the batch reads besides the keys: by default those of the format's selection.
    virtual db::Params ReadParameters() const;
    /// Before the first unit, all or nothing: its errors fail the run, which keeps no file and marks nothing.
    virtual QString WritePrologue() { return {}; }
    /// Writes one unit through Tags() or AddLine(). Gives its errors; a unit with errors is dropped. By default the
    /// format's unit element from the unit's row.
    virtual QString WriteUnit(int unit);
    /// Who a unit is, for the report of a unit that failed.
    virtual QString UnitName(int unit) const;
    /// The errors of a dropped unit as they are reported: after its name, by default.
    virtual QString UnitErrors(int unit, const QString& errors) const;
    /// The elements before the komunikat end tag.
    virtual void WriteMessageTail() {}
    /// Of a format whose `komunikat` carries values that are not the run's own: replaces them. Gives what stops the
    /// run; then no header is written.
    virtual QString AdjustHeader(AttributeValues&) { return {}; }
    /// What the selection found, before the units are written: by default the format's count lines.
    virtual void ReportSelection(int count);
    /// What the run kept, once its file is in place: by default the format's count lines.
    virtual void ReportTally(const UnitTally& tally);
    /// The value of a placeholder of the file name that the engine does not know.
    virtual QString FileNameField(const QString& name) const;

    // What the engine offers a format.

    const ElementWriter& Tags() const { return elements_; }
    const ElementSpec& Element(std::string_view key) const { return format_.elements[key]; }
    /// The format's element with its values by name (ByName), around what `children` write.
    void Within(const char* element, const AttributeValues& values, QString& errors,
                const std::function<void()>& children = {}, const QString& refusals = {}) const;
    /// A line of a text message; CR LF is added.
    void AddLine(const QString& line);
    /// Markup that the format has as text already (a stored element), written as it is.
    void AddMarkup(const QString& markup);
    /// The unit's row of the selection.
    RowRef UnitRow(int unit) const { return {units_, unit}; }
    int UnitKey(int unit) const;
    /// The rows of one of the format's reads for the unit's batch.
    const RowSet& Batch(const char* read) const;
    /// The unit's rows of a read.
    const std::vector<int>& RowsOf(const char* read, int unit) const { return Batch(read).Of(UnitKey(unit)); }
    /// Sets the format's mark on the row `key` once the unit being written is in the file; `values` follow the mark's.
    void Mark(const char* mark, int key, const QStringList& values = {});
    /// A mark of the whole run (its report row), set with the first batch.
    void MarkRun(const char* mark, int key, const QStringList& values = {});
    /// The run keeps nothing: its file goes, its marks are undone, and `why` is its outcome's text.
    void Discard(const QString& why);
    bool IsCheckOnly() const { return checkOnly_; }
    void Report(ProgressKind kind, const QString& text, int value = 0) const;
    /// Checks the part being written, wrapped in the header, its groups and the tail, when validation is on or
    /// `force` is set, and adds what is wrong to `errors`. Does nothing when `errors` are not empty.
    bool ValidateAgainstXsd(QString& errors, bool force = false);

    /// The settlement month, contract and year of the run (for the run's row and the file name); empty when none.
    QString month;
    QString contractNumber;
    QString year;
    /// The file name's `{source}`: the record handed over, as the format names it.
    QString source;

private:
    /// A group element open in the file, or one that a unit needs.
    struct Group {
        const ElementSpec* element;
        QString key;
        QString start;
    };

    void RunAll(const ExportParameters& parameters);
    void ReadInstallation();
    QString FileNameFor(const QString& given) const;
    void OpenLogRow();
    void WriteHeader();
    /// The values that a `komunikat` and `swiadczeniodawca` take by the names of their attributes.
    AttributeValues HeaderValues() const;
    const ElementSpec& Komunikat() const;
    void WriteUnits(const ExportParameters& parameters);
    /// The reads of the units from `first` on that the run makes.
    std::vector<db::Statement> BatchReads(int first, int count) const;
    void ReadBatch(int first, int count);
    /// A session for the reads of the batches ahead, or none when it cannot be had.
    static std::unique_ptr<db::Connection> OpenReader(bool genericPlans = true);
    /// A unit as it was written: what is wrong with it, or its part, the groups it goes in and its marks.
    struct Written {
        int unit;
        QString errors;
        QString part;
        std::vector<Group> groups;
        PendingMarks marks;
    };

    void GroupsOf(int unit, std::vector<Group>& groups, QString& errors) const;
    /// Reports a unit with errors, or keeps it; stops the run at the format's limit.
    void Settle(Written& done, std::vector<Written>& kept, int count);
    /// Checks the units without errors as one document, and when it fails each alone, adding to its errors.
    void CheckTogether(std::vector<Written>& written);
    /// Adds to `text` the group tags that take the `open` groups to those `wanted`, then the part.
    void Nest(QString& text, std::vector<Group>& open, const std::vector<Group>& wanted, const QString& part) const;
    /// The part inside its groups, as it is checked alone.
    QString Wrapped(const std::vector<Group>& groups, const QString& part) const;
    /// Checks `body` between the header and the tail against the payer's schemas, or for being well-formed without
    /// them, and adds what is wrong to `errors`.
    bool CheckAgainstSchemas(QString& errors, QStringView body);
    /// Whether `body` between the header and the tail passes that check, judged as its text is read: a batch that
    /// passes needs no report, and one that fails has its units checked one by one.
    bool PassesSchemas(QStringView body);
    void LoadSchemas();
    /// The header, `body` and the tail in UTF-8, in a buffer kept from batch to batch.
    const QByteArray& Document(QStringView body);
    /// Puts the units' text into the file, and sends their marks ahead with the reads of the batch from `next` on.
    void SendAhead(std::vector<Written> units, int next, int count);
    /// Waits for the marks sent ahead; a batch whose marks failed goes again on its own.
    void SettleAhead();
    /// Gives how many rows of the journal the batch wrote.
    int MarkBatch(const PendingMarks& marks, bool withRunMarks);
    /// Whether the marks whose transaction failed with `failure` are stored all the same: the server could not confirm
    /// its commit, and the run's journal holds more than it did. Raises when the journal cannot be read; the run then
    /// fails and is undone from it, whatever landed.
    bool MarksLanded(const std::exception_ptr& failure);
    /// On a reopened connection: the run's entry names the new session, or the run is told that another station has
    /// undone it meanwhile.
    void RetakeRun();
    /// Puts the units' text into the file and marks them, leaving out the units whose rows changed meanwhile.
    void WriteBatch(std::vector<Written> units);
    /// After the marks of `units` failed with `failure`, reports the units that it leaves out, and whether the others
    /// go again.
    bool LeaveOutRefused(std::vector<Written>& units, const std::exception_ptr& failure);
    /// Reports the units left out because their rows changed meanwhile, each on its own.
    void ReportChangedMeanwhile();
    void Complete();
    void Fail(const QString& text);
    void Abandon(const char* status, const char* confirmation);
    void TakeBackFiles();
    QString CurrentPart() const;
    void ResetPart();

    const ExportFormat& format_;
    int schemePosition_ = 0;
    int exportId_;
    std::unique_ptr<TExpFilters> filters_;
    TSAXXMLWriter memory_;
    QString lines_;
    ElementWriter elements_;
    std::unique_ptr<ExportFile> file_;
    bool validateXml_ = false;
    std::unique_ptr<XmlSchemaSet> schemas_;
    bool schemasFailed_ = false;
    bool checkOnly_ = false;
    bool stop_ = false;
    bool rowOpened_ = false;
    bool anyMarked_ = false;
    std::optional<QString> discarded_;
    ExportOutcome outcome_;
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
    QString messageNamespace_;
    QString nfzNamespace_;

    // The run's units and the batch being written.
    RowSet units_;
    std::map<QString, RowSet> batch_;
    /// The server marks one batch and reads the one after next while the program writes the next one.
    struct Ahead {
        /// The marks, on the run's own session, and the reads on the readers' when there are any: the first read of
        /// a batch on one, the others on the second.
        db::Ahead work;
        db::Ahead reading;
        db::Ahead readingRest;
        /// The batch whose text is in the file, from this size on, and whose marks are on their way.
        std::vector<Written> units;
        qint64 before = 0;
        std::vector<Group> groupsBefore;
        /// The first unit of the batch read ahead, and its reads when they all came.
        int first = -1;
        std::vector<db::Result> results;
        std::vector<db::Result> rest;
        bool read = false;
        bool restRead = false;
        /// The rows of the journal that the marks wrote, once their transaction is committed.
        int journalled = 0;
    };
    struct Ready {
        int first = -1;
        std::vector<db::Result> results;
    };
    Ahead ahead_;
    Ready ready_;
    std::unique_ptr<db::Connection> reader_;
    std::unique_ptr<db::Connection> secondReader_;
    /// The rows of the run's journal that its committed batches wrote.
    int journalled_ = 0;
    /// Held while the run's row is open.
    Subscription retake_;
    bool takenOver_ = false;
    PendingMarks unitMarks_;
    PendingMarks runMarks_;
    std::vector<Group> openGroups_;
    /// A batch's text as the schemas check it and as it goes into the file, and the document that is checked: buffers
    /// kept from batch to batch.
    QString checkedText_;
    QByteArray document_;
    QString firstXsdPath_;
    QString secondXsdPath_;
    UnitTally tally_;
    /// What the units are told whose rows were changed or sent elsewhere while the run wrote them; reported at the
    /// end, as one line when the run is left with nothing.
    QStringList changedMeanwhile_;
};

/// A format run by a class that is not its own: a version that its predecessor's class runs on the version's own
/// description, or a format that is its description alone, run by the engine itself.
template <class Exporter, const ExportFormat& (*Describe)()>
class DescribedBy : public Exporter {
public:
    explicit DescribedBy(int exportId) requires std::is_same_v<Exporter, TRN_Eksporty> : Exporter(Describe(), exportId)
    {
    }
    explicit DescribedBy(int exportId) requires(!std::is_same_v<Exporter, TRN_Eksporty>)
        : Exporter(exportId, Describe())
    {
    }
};
