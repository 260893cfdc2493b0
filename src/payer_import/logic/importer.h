// The engine under every format that the payer sends. A format is its description (the element that registers the
// message, where the header's fields are read, the checks, the extra columns of the log row, its unit and the
// elements that it reads) and its rules (what it writes for each unit); the engine does the rest, once:
//
// - it streams the file twice: first to count the elements for the bar, to read the header and to find a broken file
//   before anything changes, then to import;
// - it writes the message's row in ps_importy_log outside the message's transaction, checks the header (kind,
//   version, sender, receiver, duplicate) before any row changes, and leaves in the row what happened: "O", or "B"
//   with the reason, whatever failed, a cancel and a lost connection included;
// - it gathers each unit whole (its element and the elements inside it, as records read by name) and hands it to the
//   format, in one transaction for the whole message, or batch by batch where the format's units stand alone;
// - it counts good and bad units, honours a cancel between units and flushes the format's row batches.
//
// A format derives from TRN_Importy, gives its Description() and its DoUnit(), and makes its importer for the table of
// messages, which names it by its class (import_formats.h). docs/architecture.md shows one.
#pragma once

#include "data/row_batch.h"
#include "office/logic/import_texts.h"
#include "payer_import/logic/progress.h"
#include "platform/postgres/db.h"
#include "platform/values/error.h"
#include "platform/values/event.h"
#include "platform/values/variant.h"
#include "platform/xml/xml_stream.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/// What the message says of itself, read once from its root and its registering element.
struct MessageHeader {
    QString type, version, subVersion;
    QString senderId, senderInstId, recipientId, recipientInstId;
    QString generationNo, recipientGenerationNo, generationTime;
    QString senderAppInfo, senderContact;
    QString providerIdType, providerId, providerInstId, providerContact;
    /// The kind of the payer's settlement process (`rodz-nalicz`), for a message that names one.
    QString calculationKind;
    /// The year that the message is for, where its header names one (the contracts).
    QString year;
    /// The registering element's attributes as the file gives them, for what a format reads of it beyond these.
    XmlAttributes registering;
    /// The day that the payer's list stands on (`stan-na`), for a message that names one.
    QString asOf;
};

/// Where a field of the header is read. `attribute` is compared with the qualified name when it has a prefix
/// (`nfz:wersja`) or when `qualified` says so (`wersja`, which a prefixed namesake must not overwrite).
struct HeaderAttribute {
    const char* element;
    const char* attribute;
    QString MessageHeader::*field;
    bool qualified = false;
};

/// The root `komunikat` and `swiadczeniodawca`, as most messages carry them.
const std::vector<HeaderAttribute>& StandardHeader();
/// The older root, complete in itself (`oddz-nfz`, `kod-swd`): the contracts and the invoices' confirmation.
std::vector<HeaderAttribute> OlderRootHeader();

/// Gives the refusal of a header, or nothing.
using HeaderCheck = std::function<std::optional<QString>(const MessageHeader&)>;

namespace header_checks {
/// The branch that sent the message must be ours.
HeaderCheck Branch();
/// The message must be for our provider code; `anyone` is a recipient that every provider accepts ("0").
HeaderCheck Recipient(const QString& anyone = {});
/// The receiving system of the branch's family; `emptyAccepted` lets a message name none.
HeaderCheck ReceivingSystem(bool emptyAccepted = false);
/// The three, in that order.
std::vector<HeaderCheck> Standard(const QString& anyone = {}, bool emptyAccepted = false);
} // namespace header_checks

/// A column of the log row beyond the common ones, such as `kod_umowy`. It is written when the header has been read
/// and again with the outcome, so a value that the body gives (the contract's code) reaches the row whatever happens.
struct LogColumn {
    const char* column;
    std::function<Variant(const MessageHeader&)> value;
};

/// How an attribute's text becomes a value of a record.
enum class AttributeKind { Text, Integer, Decimal, Date, DateTime };

struct RecordAttribute {
    const char* name;
    AttributeKind kind = AttributeKind::Text;
    bool required = false;
};

/// Which occurrences of an element a unit keeps.
enum class Occurrence {
    /// Each in document order.
    Each,
    /// Only the last: a later one replaces it, so a unit of many such elements stays small.
    Last,
};

struct RecordElement {
    const char* element;
    std::vector<RecordAttribute> attributes;
    Occurrence occurrence = Occurrence::Each;
    /// The record also keeps every attribute as the file gives it, for an element whose attributes are named by the
    /// message itself (the columns of a row).
    bool allAttributes = false;
    /// The element's text is kept too, as it stands (inside a unit only).
    bool text = false;
};

/// An element's attributes, by the names of its spec; one not given is null.
class ElementRecord {
public:
    ElementRecord() = default;
    ElementRecord(const RecordElement& spec, const XmlAttributes& attributes, int line);

    const Variant& operator[](const char* attribute) const;
    QString Text(const char* attribute) const { return (*this)[attribute].AsString(); }
    const char* Element() const { return spec_ ? spec_->element : ""; }
    int Line() const { return line_; }
    /// Every attribute in the order of the file, where the element keeps them all; else none.
    const XmlAttributes& Given() const { return given_; }
    /// The element's text, for an element that keeps it.
    const QString& Content() const { return content_; }
    void AddContent(const QString& text) { content_ += text; }

private:
    const RecordElement* spec_ = nullptr;
    std::vector<Variant> values_;
    XmlAttributes given_;
    int line_ = 0;
    QString content_;
};

/// One unit, received whole: its own element and the described elements inside it, in document order.
class ImportUnit {
public:
    const ElementRecord& Head() const { return elements_.front(); }
    /// The first (for an element kept as Last: the one) element of that name, or null.
    const ElementRecord* Find(const char* element) const;
    /// Every element of that name, in document order.
    std::vector<const ElementRecord*> All(const char* element) const;
    int Line() const { return Head().Line(); }
    /// All of them in document order, its own first: for a format whose elements belong to the one before them.
    const std::vector<ElementRecord>& Elements() const { return elements_; }

private:
    friend class TRN_Importy;
    std::vector<ElementRecord> elements_;
};

/// Where the units are applied.
enum class UnitTransaction {
    /// The whole message is one transaction: all of it or nothing.
    WholeMessage,
    /// Units stand alone: those applied before a failure stay, each whole; batches of units share a transaction.
    UnitByUnit,
    /// Units stand alone as by UnitByUnit, and the format applies a batch of them at once (DoUnits), by sets of
    /// rows. When a batch fails its units are applied again one by one, so those before the one that failed stay.
    BatchBySet,
};

/// What the format says of a unit it applied; a unit that cannot be applied raises instead.
enum class UnitOutcome { Good, Bad };

/// Where the test that refuses a message imported before stands among the steps of the header.
enum class DuplicateTest {
    /// First: a message imported before is refused before it has a row of its own.
    BeforeLogRow,
    /// After the row and the checks: the refusal is written into the row, which ends "B" as a refused check does.
    AfterChecks,
};

struct MessageDescription {
    /// The element at which the header is complete: `swiadczeniodawca`, `komunikat`, a dictionary's root.
    const char* registeringElement = "swiadczeniodawca";
    std::vector<HeaderAttribute> header = StandardHeader();
    /// Run on the header before the checks, for a format whose roles are written otherwise.
    std::function<void(MessageHeader&)> adjust = {};
    /// The first refusal wins.
    std::vector<HeaderCheck> checks = header_checks::Standard();
    std::vector<LogColumn> logColumns = {};
    /// The element of one unit; empty when the format has none.
    const char* unit = "";
    /// The elements that a unit reads, its own first; elements outside any unit go to DoElement.
    std::vector<RecordElement> elements = {};
    UnitTransaction transaction = UnitTransaction::WholeMessage;
    /// Units that share a transaction where they stand alone.
    int unitsPerBatch = 500;
    /// The closing line of the counts, with %1 the good units and %2 the bad ones; empty for none.
    QString countsLine = {};
    /// A `problem` that leads the message is stored as the payer's word on the import and, when this is set, also
    /// handed to DoElement, for a format that tells the user that the whole message was rejected.
    bool leadingProblemToFormat = false;
    /// Skips the test that refuses a message imported before, for a form that carries no generation number, whose
    /// own checks decide.
    std::function<bool(const MessageHeader&)> withoutDuplicateTest = {};
    /// The refusal of a message imported before.
    QString duplicateLine = "Dany import był już wczytywany.";
    DuplicateTest duplicateTest = DuplicateTest::BeforeLogRow;
    /// For a format that never runs the test.
    static bool Always(const MessageHeader&) { return true; }
    /// After a message that passed its header checks, whatever its result: the forwarding of declaration answers.
    std::function<void(const MessageHeader&, const QString& fileName, const Progress&)> afterImport = {};
    /// Before the log row: a refusal here is reported and leaves no row (a database that lacks the message's tables).
    std::function<std::optional<QString>()> precondition = {};
    /// A refused header fails the message as the format's refusal of it (ImportRefused) would, with the code and the
    /// line -1; otherwise its row keeps the text alone.
    bool headerRefusalFails = false;
};

/// A problem as the payer writes it (`waga`, `kod`, `opis`).
struct ImportProblem {
    QString weight, code, text;
};
/// The problem of an element that carries `waga`, `kod` and `opis`.
ImportProblem ProblemOf(const ElementRecord& record);
/// The kind of report line of a weight: "B" error, "O" warning, "I" information, and a warning for a weight that the
/// payer's rules do not name, whose line then gives it (UnknownWeight).
ProgressKind ReportKindOf(const QString& weight);
/// The weight as given, to lead the line of a problem whose weight is none of the three; else nothing.
QString UnknownWeight(const QString& weight);
/// Keeps the problem as the payer's remark on an object, or on the import itself (ps_imp_tekst).
void StoreProblem(RemarkSubject subject, int id, const ImportProblem& problem, std::optional<int> version = {});
/// The attributes of the payer's `problem` element.
extern const RecordElement kProblemElement;

/// The kind of a message, read from its root alone, and the root itself, which the engine then reads no more.
struct ProbedMessage {
    QString type, version, subVersion;
    QString rootName;
    XmlAttributes root;
    /// Set when not even the root could be read.
    QString error;
};
ProbedMessage ProbeMessage(const QString& fileName);

/// Raised by a format that is not to read this file, the user having answered No: only this file is skipped.
class ImportDeclined : public Error {
public:
    using Error::Error;
};

/// Raised by a format that refuses the message as a whole, not at an element of it (a newer version already read,
/// a required version missing): its row says so with the code and the line -1. `logged` is the row's text where the
/// rule gives it otherwise than the report's line.
class ImportRefused : public Error {
public:
    explicit ImportRefused(const QString& text, QString logged = {}) : Error(text), logged_(std::move(logged)) {}
    const QString& Logged() const { return logged_.isEmpty() ? Message() : logged_; }

private:
    QString logged_;
};

class TRN_Importy {
public:
    TRN_Importy();
    virtual ~TRN_Importy();
    TRN_Importy(const TRN_Importy&) = delete;
    TRN_Importy& operator=(const TRN_Importy&) = delete;

    /// Reads the file; True when it was imported whole. `probed` is what the dispatch read of its root.
    bool Import(const QString& fileName, Progress progress, const ProbedMessage* probed = nullptr);
    /// Stops the import before its next unit: a message applied whole is undone, units that stand alone stay.
    void Rollback();
    bool IsRunning() const { return running_; }
    int GetImportLogId() const { return ImportLogId; }

    /// The largest file that is read.
    static constexpr qint64 kSizeLimit = 1024LL * 1024 * 1024;

protected:
    virtual MessageDescription Description() const = 0;
    /// Before the transaction, once the header has passed: the place for a question. Raise ImportDeclined for a No.
    virtual void DoStartDocument() {}
    /// One unit, inside the import's transaction.
    virtual UnitOutcome DoUnit(const ImportUnit&) { return UnitOutcome::Good; }
    /// The units of one batch, by UnitTransaction::BatchBySet, inside the batch's transaction: an outcome for each.
    virtual std::vector<UnitOutcome> DoUnits(const std::vector<ImportUnit>& units);
    /// A described element outside any unit, as it comes.
    virtual void DoElement(const ElementRecord&) {}
    /// After the last unit: inside the message's transaction, or with none where the units stand alone.
    virtual void DoEndDocument() {}

    /// What the message said of itself, for the rules of a unit (the generation time, the provider's installation).
    const MessageHeader& Header() const { return header_; }
    void Report(ProgressKind kind, const QString& text, int value = 0);
    /// The user has asked the import to stop: a format that hands its work to another reader tells it so.
    bool StopRequested() const { return stopRequested_; }
    /// For another reader: what it reports reaches the import's report, and it learns of a stop.
    Progress Forwarding();
    /// Reports a problem by its weight.
    void ReportProblem(const ImportProblem& problem, const QString& prefix = {});
    /// The format's batch of rows for `statement`, flushed before each commit and dropped with a rollback.
    db::RowBatch& Rows(const QString& statement, int columns, int size = 1000);
    /// Sends every batch of rows now, for a statement that must follow them.
    void FlushRows();

    int ImportLogId = 0;
    QString FileName;

private:
    class Counter;
    class Reader;
    friend class Counter;
    friend class Reader;

    /// The format's description, built once.
    const MessageDescription& Message();
    /// The header checks and the log row; false when the file is not to be imported.
    bool Register();
    /// Whether the message has been imported before.
    bool ImportedBefore();
    void WriteOutcome(bool imported, const QString& text, int line, std::optional<int> code);
    /// Waits for another desk's run of the same message, which it then holds off until this run has ended, across a
    /// reconnection too.
    void LockMessage();
    /// On a session opened after a loss, before anything of the run reaches it: takes the message's lock again, or
    /// refuses the session, and every later one of the run, when another run of the message has begun meanwhile.
    void RetakeMessage();
    void UnlockMessage();
    void WriteLogColumns();
    void ReportPercent();
    void ApplyUnit(const ImportUnit& unit);
    void BeginBatch();
    void CommitBatch();
    void FailBatch(size_t failedUnit);
    void ApplyBatchBySet();
    void DiscardBatch();

    std::optional<MessageDescription> description_;
    MessageHeader header_;
    Progress progress_;
    int elementTotal_ = 0;
    int elementNo_ = 0;
    int lastPercent_ = -1;
    bool running_ = false;
    bool stopRequested_ = false;
    int good_ = 0, bad_ = 0;
    int batchGood_ = 0, batchBad_ = 0;
    const ProbedMessage* probed_ = nullptr;
    /// The message that this run holds off from other desks; empty when none.
    QString lockedMessage_;
    /// Listens for a reopened connection while the lock matters, up to the outcome.
    Subscription relock_;
    /// Why the run has lost its message to another desk; empty while it holds it.
    QString messageLost_;
    /// The server's session that took the lock last: its process id and its start.
    struct Session {
        int pid = 0;
        QString start;
    };
    Session holder_;
    /// The sessions on which the run has taken its message again.
    int retakes_ = 0;
    bool retaking_ = false;
    /// The lines of this import's report, kept with its log row.
    QString reportText_;
    std::optional<db::Transaction> transaction_;
    /// The units of the open batch and the report lines they gave, kept to apply again those before a failed one.
    std::vector<ImportUnit> batch_;
    std::vector<std::pair<ProgressKind, QString>> batchLines_;
    bool holdLines_ = false;
    std::map<QString, std::unique_ptr<db::RowBatch>> rows_;
};

/// The rows of ps_importy_log, each written outside every import's transaction, so that a failure is on record too.
namespace import_log {
struct Opening {
    QString type = {}, version = {}, branch = {}, provider = {};
    int generation = 0, recipientGeneration = 0;
    Variant generated = Variant(std::nullopt);
    QString file = {};
    /// The working year, unless given.
    std::optional<int> year = {};
    /// The run's own mark on its row (a UUID), for a run that must find its row after a failure; drawn here when empty.
    QString key = {};
};
/// A row "T"; its id. One row, even when the connection is lost before the answer to its insert.
int Open(const Opening& row);
/// Why an import failed: empty for success.
struct Failure {
    QString text = {};
    int line = 0;
    /// The reader's code, -1 for a failure of the format; none for a refused header.
    std::optional<int> code = {};
};
/// The line of a failure of the whole message, which no element caused.
constexpr int kNoLine = -1;
/// "O", or "B" with the failure; with the report of the import and, for a package, its version. Sent once more over
/// a new connection when the connection was lost at it.
void Close(int id, bool imported, const Failure& failure, const QString& report,
           const std::optional<QString>& version = {});
} // namespace import_log

/// Writes a failed row of the import log for a file that no format could read, with the type and version that its
/// header named, if any; 0 when even that failed.
int LogUnreadFile(const QString& fileName, const QString& reason, const QString& type = {},
                  const QString& version = {});

/// The file's text, decoded as its XML declaration says (UTF-8 when it names none), without the declaration: for a
/// format that hands the whole message to a reader of its own. Empty when the file cannot be read, or its encoding is
/// unknown or does not fit its bytes.
QString DecodedMessageText(const QString& fileName);
