#include "payer_import/logic/importer.h"

#include "core/app_context.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "platform/postgres/connection.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"
#include "settlement/logic/message_values.h"

#include <QFile>
#include <QStringDecoder>
#include <QUuid>

namespace {

int AsInteger(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

/// The user's stop, met between two units.
struct Cancelled {};

/// The code of the log row for a failure that is not the reader's.
constexpr int kFormatFailure = -1;

const QString kCancelled = "Import przerwany przez użytkownika.";

/// Refuses a session opened after a loss: while the run had no lock, another desk took its message.
class MessageTakenOver : public Error {
public:
    using Error::Error;
};

const QString kTakenOver =
    "Utracono połączenie z serwerem bazy danych, a ten komunikat wczytuje teraz inne stanowisko. "
    "Import został przerwany.";
const QString kReadElsewhere = "Utracono połączenie z serwerem bazy danych, a w tym czasie ten komunikat został "
                               "wczytany na innym stanowisku. Import został przerwany.";
const QString kBegunElsewhere = "Utracono połączenie z serwerem bazy danych, a w tym czasie rozpoczęto inny import "
                                "tego komunikatu. Import został przerwany.";
const QString kLostWhileRetaking = "Utracono połączenie z serwerem bazy danych. Ostatnia operacja nie została "
                                   "potwierdzona; spróbuj ją powtórzyć.";

/// Runs a statement of the log once more over a new connection when the connection was lost at it: each of them may
/// be made twice, and every run that began must leave a row that says what happened even then.
template <class Write>
auto WriteLog(Write&& write)
{
    try {
        return write();
    } catch (const db::ConnectionError&) {
        return write();
    }
}

/// The Polish line of a file that the reader refused, with the reader's own text beneath.
QString RefusalOf(const XmlStreamError& error)
{
    if (error.IsEncodingError())
        return "Niewłaściwy format pliku. Tekst pliku nie jest zgodny z kodowaniem zadeklarowanym w pliku.\r\n" +
               error.Message();
    // Our own refusals (a size, a document type) are Polish already.
    if (error.Code() < 0)
        return "Niewłaściwy format pliku. " + error.Message();
    return "Niewłaściwy format pliku. Plik jest niekompletny lub uszkodzony.\r\n" + error.Message();
}

/// The encoding that the declaration of the file names, lower case; empty when it names none.
QByteArray DeclaredEncoding(const QByteArray& head)
{
    if (!head.startsWith("<?xml"))
        return {};
    const QByteArray declaration = head.left(head.indexOf("?>"));
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    const qsizetype open = declaration.indexOf('=', at);
    qsizetype start = open + 1;
    while (start < declaration.size() &&
           (declaration[start] == ' ' || declaration[start] == '"' || declaration[start] == '\''))
        ++start;
    qsizetype end = start;
    while (end < declaration.size() && declaration[end] != '"' && declaration[end] != '\'')
        ++end;
    return declaration.mid(start, end - start).toLower();
}

/// A file that declares a code page of one byte a letter but whose every letter beyond ASCII is a sequence of
/// UTF-8 holds UTF-8: read as declared it would store garbled text, since every byte is a letter of the page.
void RefuseMislabelledUtf8(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray encoding = DeclaredEncoding(file.peek(200));
    if (encoding.isEmpty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii")
        return;
    bool beyondAscii = false;
    int continuation = 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        for (const char byte : block) {
            const auto b = static_cast<unsigned char>(byte);
            if (continuation > 0) {
                if ((b & 0xC0) != 0x80)
                    return;
                --continuation;
                continue;
            }
            if (b < 0x80)
                continue;
            beyondAscii = true;
            if ((b & 0xE0) == 0xC0 && b >= 0xC2)
                continuation = 1;
            else if ((b & 0xF0) == 0xE0)
                continuation = 2;
            else if ((b & 0xF8) == 0xF0 && b <= 0xF4)
                continuation = 3;
            else
                return;
        }
    }
    if (beyondAscii && continuation == 0)
        throw Error(QString("Niewłaściwy format pliku. Tekst pliku nie jest zgodny z kodowaniem zadeklarowanym w "
                            "pliku.\r\n"
                            "Plik deklaruje kodowanie %1, a zawiera tekst w kodowaniu UTF-8.")
                        .arg(QString::fromLatin1(encoding)));
}

/// Whether another run of this message has ended "O"; `ownRow` is this run's, which may have been written "O" just
/// before its connection was lost.
bool HasBeenImported(const MessageHeader& header, int ownRow)
{
    return db::Exists(R"sql(
        SELECT 1 FROM ps_importy_log
         WHERE komunikat_typ = :0 AND komunikat_wersja = :1 AND oddzial_nfz = :2 AND kod_swiadcz = :3
           AND nr_generacji = :4 AND status_importu = :5 AND id_importu <> :6)sql",
                      header.type, header.version, header.senderId, header.recipientId, AsInteger(header.generationNo),
                      "O", ownRow);
}

/// Why a run that held nothing for a while must not go on: another run of the message has ended "O", or has begun
/// since this one, whatever its row says now. Rows are numbered in the order they are opened, and none of the message
/// can be opened while this run holds its lock, so a greater number is a run that began while this one held nothing.
/// A run without a row yet counts only an "O": it is the later one itself once it writes its row.
std::optional<QString> LaterRunOf(const MessageHeader& header, int ownRow)
{
    const db::Row runs = *db::FirstRow(R"sql(
        SELECT COALESCE(bool_or(status_importu = 'O'), false),
               COALESCE(bool_or(CAST(:6 AS integer) > 0 AND id_importu > :6), false)
          FROM ps_importy_log
         WHERE komunikat_typ = :0 AND komunikat_wersja = :1 AND oddzial_nfz = :2 AND kod_swiadcz = :3
           AND nr_generacji = :4 AND id_importu <> :6
           -- Once its own "O" is stored, the run has read the message, and a run after it was refused as a duplicate.
           AND NOT EXISTS (SELECT FROM ps_importy_log WHERE id_importu = :6 AND status_importu = :5))sql",
                                       header.type, header.version, header.senderId, header.recipientId,
                                       AsInteger(header.generationNo), "O", ownRow);
    if (runs[0].AsBool())
        return kReadElsewhere;
    if (runs[1].AsBool())
        return kBegunElsewhere;
    return std::nullopt;
}

/// The row that `key` marks, or 0 when it was never stored.
int RowOf(const QString& key)
{
    const std::optional<db::Row> stored =
        db::FirstRow(R"sql(SELECT id_importu FROM ps_importy_log WHERE klucz_importu = CAST(:0 AS uuid))sql", key);
    return stored ? (*stored)[0].AsInt() : 0;
}

void ReadAttributes(const std::vector<HeaderAttribute>& header, MessageHeader& into, const QString& element,
                    const XmlAttributes& attributes)
{
    for (const HeaderAttribute& field : header) {
        if (element != QLatin1StringView(field.element))
            continue;
        const QLatin1StringView name(field.attribute);
        const bool qualified = field.qualified || name.contains(u':');
        for (const XmlAttribute& attribute : attributes)
            if (!attribute.namespaceDeclaration && (qualified ? attribute.qualifiedName : attribute.localName) == name)
                into.*field.field = attribute.value;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The two passes

/// The first pass: counts the elements and reads the header.
class TRN_Importy::Counter : public XmlStreamHandler {
public:
    explicit Counter(TRN_Importy& importer) : importer_(importer) {}

    void StartElement(const QString&, const QString& name, const QString&, const XmlAttributes& attributes) override
    {
        ++importer_.elementTotal_;
        const MessageDescription& message = *importer_.description_;
        if (importer_.elementTotal_ == 1) {
            rootRead = true;
            // The dispatch has read the root already.
            if (!importer_.probed_)
                ReadAttributes(message.header, importer_.header_, name, attributes);
        }
        if (!registered && name == QLatin1StringView(message.registeringElement)) {
            registered = true;
            importer_.header_.registering = attributes;
            if (importer_.elementTotal_ > 1)
                ReadAttributes(message.header, importer_.header_, name, attributes);
        }
    }
    void EndElement(const QString&, const QString&, const QString&) override {}
    void Characters(const QString&) override {}

    bool rootRead = false;
    bool registered = false;

private:
    TRN_Importy& importer_;
};

/// The second pass: gathers the units and hands them, and the elements outside them, to the format.
class TRN_Importy::Reader : public XmlStreamHandler {
public:
    explicit Reader(TRN_Importy& importer)
        : importer_(importer), message_(*importer.description_), unitName_(message_.unit)
    {
    }

    void StartElement(const QString&, const QString& name, const QString&, const XmlAttributes& attributes) override
    {
        ++depth_;
        ++importer_.elementNo_;
        if (unitDepth_ == 0 && !unitName_.isEmpty() && name == unitName_) {
            unitDepth_ = depth_;
            unit_.elements_.clear();
            unit_.elements_.emplace_back(*Spec(name), attributes, CurrentLine());
        } else if (unitDepth_ > 0) {
            if (const RecordElement* spec = Spec(name)) {
                Keep(*spec, attributes);
                if (spec->text)
                    textDepth_ = depth_;
            }
        } else if (depth_ > 1 && (name != QLatin1StringView(message_.registeringElement) || Spec(name))) {
            // A registering element that the format describes is its own as well.
            Outside(name, attributes);
        }
        importer_.ReportPercent();
    }

    void EndElement(const QString&, const QString&, const QString&) override
    {
        if (depth_ == textDepth_)
            textDepth_ = 0;
        if (unitDepth_ > 0 && depth_ == unitDepth_) {
            unitDepth_ = 0;
            importer_.ApplyUnit(unit_);
        }
        --depth_;
    }

    void Characters(const QString& text) override
    {
        if (textDepth_ > 0 && depth_ == textDepth_)
            unit_.elements_.back().AddContent(text);
    }

private:
    const RecordElement* Spec(const QString& name) const
    {
        for (const RecordElement& spec : message_.elements)
            if (name == QLatin1StringView(spec.element))
                return &spec;
        return nullptr;
    }

    void Keep(const RecordElement& spec, const XmlAttributes& attributes)
    {
        if (spec.occurrence == Occurrence::Last)
            for (ElementRecord& kept : unit_.elements_)
                if (kept.Element() == spec.element) {
                    kept = ElementRecord(spec, attributes, CurrentLine());
                    return;
                }
        unit_.elements_.emplace_back(spec, attributes, CurrentLine());
    }

    /// A problem that leads the message is the payer's word on the whole import.
    void Outside(const QString& name, const XmlAttributes& attributes)
    {
        if (!bodyStarted_ && name == QLatin1StringView(kProblemElement.element)) {
            StoreProblem(RemarkSubject::Import, importer_.ImportLogId,
                         ProblemOf(ElementRecord(kProblemElement, attributes, CurrentLine())));
            if (message_.leadingProblemToFormat)
                if (const RecordElement* spec = Spec(name))
                    importer_.DoElement(ElementRecord(*spec, attributes, CurrentLine()));
            return;
        }
        bodyStarted_ = true;
        if (const RecordElement* spec = Spec(name)) {
            if (importer_.stopRequested_)
                throw Cancelled();
            importer_.DoElement(ElementRecord(*spec, attributes, CurrentLine()));
        }
    }

    TRN_Importy& importer_;
    const MessageDescription& message_;
    const QLatin1StringView unitName_;
    ImportUnit unit_;
    int depth_ = 0;
    int unitDepth_ = 0;
    /// The depth of a kept element whose text is gathered.
    int textDepth_ = 0;
    bool bodyStarted_ = false;
};

// ---------------------------------------------------------------------------------------------------------------
// The engine

TRN_Importy::TRN_Importy() = default;
TRN_Importy::~TRN_Importy() = default;

const MessageDescription& TRN_Importy::Message()
{
    if (!description_)
        description_ = Description();
    return *description_;
}

void TRN_Importy::Report(ProgressKind kind, const QString& text, int value)
{
    if (kind == ProgressKind::Percent) {
        if (progress_(kind, text, value))
            stopRequested_ = true;
        return;
    }
    if (holdLines_) {
        batchLines_.emplace_back(kind, text);
        return;
    }
    if (kind <= ProgressKind::Plain)
        reportText_ += ReportLine(kind, text) + "\r\n";
    if (progress_(kind, text, value))
        stopRequested_ = true;
}

void TRN_Importy::ReportPercent()
{
    const int percent = elementTotal_ > 0 ? elementNo_ * 100 / elementTotal_ : 0;
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        Report(ProgressKind::Percent, {}, percent);
    }
}

void TRN_Importy::ReportProblem(const ImportProblem& problem, const QString& prefix)
{
    Report(ReportKindOf(problem.weight), prefix + UnknownWeight(problem.weight) + problem.code + "\t" + problem.text);
}

db::RowBatch& TRN_Importy::Rows(const QString& statement, int columns, int size)
{
    std::unique_ptr<db::RowBatch>& batch = rows_[statement];
    if (!batch)
        batch = std::make_unique<db::RowBatch>(statement, columns, size);
    return *batch;
}

void TRN_Importy::Rollback()
{
    stopRequested_ = true;
}

ProbedMessage ProbeMessage(const QString& fileName)
{
    struct Enough {};
    class Probe : public XmlStreamHandler {
    public:
        explicit Probe(ProbedMessage& probed) : probed_(probed) {}
        void StartElement(const QString&, const QString& name, const QString&, const XmlAttributes& attributes) override
        {
            probed_.rootName = name;
            probed_.root = attributes;
            if (name == u"komunikat") {
                for (const XmlAttribute& attribute : attributes) {
                    if (attribute.namespaceDeclaration)
                        continue;
                    if (attribute.localName == u"typ")
                        probed_.type = attribute.value;
                    else if (attribute.qualifiedName == u"wersja")
                        probed_.version = attribute.value;
                    else if (attribute.qualifiedName == u"nfz:wersja")
                        probed_.subVersion = attribute.value;
                }
            } else if (name == u"recepty") {
                probed_.type = "RECD";
                probed_.version = "none";
            }
            throw Enough();
        }
        void EndElement(const QString&, const QString&, const QString&) override {}
        void Characters(const QString&) override {}

    private:
        ProbedMessage& probed_;
    };

    ProbedMessage probed;
    Probe probe(probed);
    try {
        StreamXmlFile(fileName, probe, TRN_Importy::kSizeLimit);
    } catch (const Enough&) {
    } catch (const XmlStreamError& error) {
        probed.error =
            error.IsEncodingError()
                ? "Błąd podczas odczytu typu komunikatu. " + RefusalOf(error)
                : QString("Błąd podczas odczytu typu komunikatu. Linia %1: %2").arg(error.Line()).arg(error.Reason());
    }
    if (probed.error.isEmpty() && probed.type.isEmpty())
        probed.error = "Błąd podczas odczytu typu komunikatu.";
    return probed;
}

bool TRN_Importy::Import(const QString& fileName, Progress progress, const ProbedMessage* probed)
{
    FileName = fileName;
    probed_ = probed;
    progress_ = std::move(progress);
    ImportLogId = 0;
    header_ = {};
    elementTotal_ = elementNo_ = 0;
    lastPercent_ = -1;
    stopRequested_ = false;
    good_ = bad_ = 0;
    reportText_.clear();
    const ScopedValue running(running_, true);
    const Finally unlock([this] { UnlockMessage(); });
    const MessageDescription& message = Message();
    if (probed) {
        header_.type = probed->type;
        header_.version = probed->version;
        header_.subVersion = probed->subVersion;
        ReadAttributes(message.header, header_, probed->rootName, probed->root);
    }

    Report(ProgressKind::Percent, {}, 0);
    Counter counter(*this);
    std::optional<QString> broken;
    int brokenLine = 0, brokenCode = kFormatFailure;
    try {
        StreamXmlFile(fileName, counter, kSizeLimit);
        RefuseMislabelledUtf8(fileName);
    } catch (const XmlStreamError& error) {
        broken = RefusalOf(error);
        brokenLine = error.Line();
        brokenCode = error.Code();
    } catch (const Error& error) {
        broken = error.Message();
    }
    if (!counter.rootRead) {
        Report(ProgressKind::Error, broken.value_or("Plik jest pusty."));
        LogUnreadFile(fileName, broken.value_or("Plik jest pusty."));
        return false;
    }
    if (message.precondition)
        if (const std::optional<QString> refusal = message.precondition()) {
            Report(ProgressKind::Error, *refusal);
            Report(ProgressKind::Percent, {}, 0);
            return false;
        }
    try {
        if (!Register())
            return false;
    } catch (const MessageTakenOver& lost) {
        Report(ProgressKind::Error, lost.Message());
        Report(ProgressKind::Percent, {}, 0);
        WriteOutcome(false, lost.Message(), import_log::kNoLine, kFormatFailure);
        return false;
    }
    if (broken) {
        Report(ProgressKind::Error, *broken);
        WriteOutcome(false, *broken, brokenLine, brokenCode);
        return false;
    }

    bool imported = false;
    QString failure;
    /// The row's text, where it differs from the report's.
    QString logged;
    int failureLine = 0;
    Reader reader(*this);
    try {
        DoStartDocument();
        BeginBatch();
        StreamXmlFile(fileName, reader, kSizeLimit);
        if (stopRequested_)
            throw Cancelled();
        // Units that stand alone are not undone by a failure of the message's end, which has no transaction then.
        if (message.transaction != UnitTransaction::WholeMessage)
            CommitBatch();
        DoEndDocument();
        CommitBatch();
        imported = true;
    } catch (const Cancelled&) {
        failure = kCancelled;
    } catch (const Abort&) {
        failure = kCancelled;
    } catch (const ImportDeclined& declined) {
        failure = declined.Message();
    } catch (const ImportRefused& refused) {
        failure = refused.Message();
        logged = refused.Logged();
        failureLine = import_log::kNoLine;
    } catch (const MessageTakenOver& lost) {
        failure = lost.Message();
        failureLine = import_log::kNoLine;
    } catch (const std::exception& error) {
        failure = ErrorText(error);
        failureLine = reader.CurrentLine();
    }
    if (!imported && !messageLost_.isEmpty()) {
        // A refused session may surface as the failure of what the run did next (a unit applied again, a batch):
        // the row says why the run stopped.
        failure = messageLost_;
        logged.clear();
        failureLine = import_log::kNoLine;
    }
    if (!imported) {
        // What a format that keeps its units apart applied before the failure stays; the rest is undone.
        if (message.transaction != UnitTransaction::WholeMessage && failure == kCancelled && transaction_) {
            try {
                CommitBatch();
            } catch (const std::exception& error) {
                // Then the batch is undone whole, and the row says why.
                failure = ErrorText(error);
            }
        }
        transaction_.reset();
        rows_.clear();
        holdLines_ = false;
        batch_.clear();
        batchLines_.clear();
        Report(failure == kCancelled ? ProgressKind::Information : ProgressKind::Error, failure);
    }
    if (!message.countsLine.isEmpty())
        Report(ProgressKind::Information, message.countsLine.arg(good_).arg(bad_));
    try {
        WriteOutcome(imported, logged.isEmpty() ? failure : logged, failureLine,
                     imported ? std::nullopt : std::optional(kFormatFailure));
    } catch (const MessageTakenOver& lost) {
        // Lost after the last unit: what was committed stays, but the row must not say that this run read the
        // message, which the other desk's run now decides.
        imported = false;
        Report(ProgressKind::Error, lost.Message());
        WriteOutcome(false, lost.Message(), import_log::kNoLine, kFormatFailure);
    } catch (const std::exception& error) {
        // The "O" could not be written, even once more: the row must not stay "T", and the desk is told what failed.
        imported = false;
        Report(ProgressKind::Error, ErrorText(error));
        WriteOutcome(false, ErrorText(error), import_log::kNoLine, kFormatFailure);
    }
    if (message.afterImport) {
        try {
            message.afterImport(header_, fileName, progress_);
        } catch (const std::exception& error) {
            Report(ProgressKind::Error, ErrorText(error));
        }
    }
    return imported;
}

bool TRN_Importy::Register()
{
    const MessageDescription& message = Message();
    const QString ownBranch = GetDepartmentCode();
    if (header_.senderId.size() == 1 && "0" + header_.senderId == ownBranch)
        header_.senderId = ownBranch;
    if (message.adjust)
        message.adjust(header_);

    const bool duplicateTested = !(message.withoutDuplicateTest && message.withoutDuplicateTest(header_));
    if (duplicateTested)
        LockMessage();
    if (duplicateTested && message.duplicateTest == DuplicateTest::BeforeLogRow && ImportedBefore()) {
        Report(ProgressKind::Error, message.duplicateLine);
        Report(ProgressKind::Percent, {}, 0);
        return false;
    }

    // The run's own mark on its row, by which the row is found when the answer to its insert is lost.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int retakesBefore = retakes_;
    // When the run fails before it learns its row's id, the row is looked for by its mark, so that it is ended too;
    // over whatever session, for nothing more of the run is written.
    const auto findRow = [&] {
        relock_.reset();
        if (ImportLogId != 0)
            return;
        try {
            ImportLogId = WriteLog([&] { return RowOf(key); });
        } catch (const std::exception&) {
            // Then the server cannot be asked, and cannot be told either.
        }
    };
    try {
        ImportLogId = import_log::Open({.type = header_.type,
                                        .version = header_.version,
                                        .branch = header_.senderId,
                                        .provider = header_.recipientId,
                                        .generation = AsInteger(header_.generationNo),
                                        .recipientGeneration = AsInteger(header_.recipientGenerationNo),
                                        .generated = TRNFun::XmlDateTimeToVariant(header_.generationTime),
                                        .file = FileName,
                                        .key = key});
        // The message was taken again while the row's id was not known: only now can the runs that began since be
        // told from those before.
        if (retakes_ != retakesBefore && duplicateTested)
            if (const std::optional<QString> later = LaterRunOf(header_, ImportLogId)) {
                messageLost_ = *later;
                throw MessageTakenOver(*later);
            }
        WriteLogColumns();
    } catch (const MessageTakenOver&) {
        findRow();
        throw;
    } catch (const std::exception& error) {
        findRow();
        Report(ProgressKind::Error, "Nie można zapisać logu importu\r\n" + ErrorText(error));
        Report(ProgressKind::Percent, {}, 0);
        WriteOutcome(false, "Nie można zapisać logu importu", 0, kFormatFailure);
        return false;
    }

    std::optional<QString> refusal;
    try {
        for (const HeaderCheck& check : message.checks)
            if ((refusal = check(header_)))
                break;
        // The row written above is still "T" and never matches.
        if (!refusal && duplicateTested && message.duplicateTest == DuplicateTest::AfterChecks && ImportedBefore())
            refusal = message.duplicateLine;
    } catch (const MessageTakenOver&) {
        throw;
    } catch (const std::exception& error) {
        // The row is open: it says why the run ended.
        Report(ProgressKind::Error, ErrorText(error));
        Report(ProgressKind::Percent, {}, 0);
        WriteOutcome(false, ErrorText(error), import_log::kNoLine, kFormatFailure);
        return false;
    }
    if (refusal) {
        Report(ProgressKind::Error, *refusal);
        Report(ProgressKind::Percent, {}, 0);
        if (message.headerRefusalFails)
            WriteOutcome(false, *refusal, import_log::kNoLine, kFormatFailure);
        else
            WriteOutcome(false, *refusal, 0, std::nullopt);
        return false;
    }

    Report(ProgressKind::Information, QString("Rozpoczęcie importu #%1.").arg(ImportLogId));
    if (!header_.senderAppInfo.isEmpty())
        Report(ProgressKind::Information,
               "Informacje o systemie nadawczym generującym komunikat: " + header_.senderAppInfo);
    if (!header_.senderContact.isEmpty())
        Report(ProgressKind::Information,
               "Kontakt do osoby odpowiedzialnej po stronie nadawcy: " + header_.senderContact);
    if (!header_.providerContact.isEmpty())
        Report(ProgressKind::Information,
               "Kontakt do osoby odpowiedzialnej po stronie świadczeniodawcy: " + header_.providerContact);
    return true;
}

bool TRN_Importy::ImportedBefore()
{
    return WriteLog([this] { return HasBeenImported(header_, ImportLogId); });
}

void TRN_Importy::WriteOutcome(bool imported, const QString& text, int line, std::optional<int> code)
{
    // A failure is written over whatever session it takes; a success only while the run still holds its message.
    if (!imported)
        relock_.reset();
    if (ImportLogId == 0)
        return;
    import_log::Close(ImportLogId, imported, {text, line, code}, reportText_);
    relock_.reset();
    WriteLog([this] { WriteLogColumns(); });
}

void TRN_Importy::LockMessage()
{
    // The message as the duplicate test knows it. The lock outlives the run's transactions and goes with its session,
    // so a desk whose connection is lost holds off no other; the session that replaces it takes the lock again.
    lockedMessage_ = QStringList{header_.type, header_.version, header_.senderId, header_.recipientId,
                                 QString::number(AsInteger(header_.generationNo))}
                         .join(u'\n');
    retakes_ = 0;
    holder_ = WriteLog([this] {
        const db::Row taken = *db::FirstRow(R"sql(
            SELECT pg_advisory_lock(hashtext('ps_importy_log'), hashtext(:0)), pg_backend_pid(),
                   (SELECT CAST(backend_start AS text) FROM pg_stat_activity WHERE pid = pg_backend_pid()))sql",
                                            lockedMessage_);
        return Session{taken[1].AsInt(), taken[2].AsString()};
    });
    relock_ = db::DefaultConnection().reopened.Subscribe([this] { RetakeMessage(); });
}

void TRN_Importy::RetakeMessage()
{
    // Every session is refused up to the outcome, so that nothing more of the run is written.
    if (!messageLost_.isEmpty())
        throw MessageTakenOver(messageLost_);
    // A session lost while the lock is being taken again: this one is refused too, and the next one starts afresh,
    // rather than take the lock twice on one session.
    if (retaking_)
        throw db::ConnectionError(kLostWhileRetaking);
    const ScopedValue retaking(retaking_, true);
    ++retakes_;
    // Never a wait here: the desk that holds the message now reads it to its end.
    const db::Row taken = *db::FirstRow(R"sql(
        SELECT pg_try_advisory_lock(hashtext('ps_importy_log'), hashtext(:0)), pg_backend_pid(),
               (SELECT CAST(backend_start AS text) FROM pg_stat_activity WHERE pid = pg_backend_pid()))sql",
                                        lockedMessage_);
    if (!taken[0].AsBool()) {
        // The desk's earlier session, while the server still has it, holds the lock itself: no other desk has taken
        // the message, and a later session may take it once that one is gone.
        if (db::Exists(R"sql(
                SELECT FROM pg_stat_activity WHERE pid = :0 AND CAST(backend_start AS text) = :1)sql",
                       holder_.pid, holder_.start))
            throw db::ConnectionError(kLostWhileRetaking);
        messageLost_ = kTakenOver;
    } else if (const std::optional<QString> later = LaterRunOf(header_, ImportLogId)) {
        messageLost_ = *later;
    } else {
        holder_ = {taken[1].AsInt(), taken[2].AsString()};
        return;
    }
    // The session is closed with the refusal, and whatever it took goes with it.
    lockedMessage_.clear();
    throw MessageTakenOver(messageLost_);
}

void TRN_Importy::UnlockMessage()
{
    relock_.reset();
    messageLost_.clear();
    if (lockedMessage_.isEmpty())
        return;
    try {
        db::Execute(R"sql(SELECT pg_advisory_unlock(hashtext('ps_importy_log'), hashtext(:0)))sql", lockedMessage_);
    } catch (const std::exception&) {
        // A session that is gone holds nothing.
    }
    lockedMessage_.clear();
}

void TRN_Importy::WriteLogColumns()
{
    const MessageDescription& message = Message();
    if (message.logColumns.empty())
        return;
    db::Statement columns(R"frag(UPDATE ps_importy_log SET id_importu = id_importu)frag");
    for (const LogColumn& column : message.logColumns)
        columns.Append(QString(R"frag(, %1 = :0)frag").arg(column.column), column.value(header_));
    columns.Append(R"frag( WHERE id_importu = :0)frag", ImportLogId);
    db::Run(columns);
}

void TRN_Importy::BeginBatch()
{
    if (!transaction_)
        transaction_.emplace();
    holdLines_ = Message().transaction != UnitTransaction::WholeMessage;
}

void TRN_Importy::FlushRows()
{
    for (auto& [statement, batch] : rows_)
        batch->Flush();
}

void TRN_Importy::CommitBatch()
{
    if (Message().transaction == UnitTransaction::BatchBySet && !batch_.empty())
        ApplyBatchBySet();
    FlushRows();
    if (transaction_) {
        transaction_->Commit();
        transaction_.reset();
    }
    holdLines_ = false;
    for (const auto& [kind, text] : batchLines_)
        Report(kind, text);
    batchLines_.clear();
    good_ += batchGood_;
    bad_ += batchBad_;
    batchGood_ = batchBad_ = 0;
    batch_.clear();
}

void TRN_Importy::ApplyUnit(const ImportUnit& unit)
{
    if (stopRequested_)
        throw Cancelled();
    const auto count = [this](UnitOutcome outcome) { ++(outcome == UnitOutcome::Good ? batchGood_ : batchBad_); };
    if (Message().transaction == UnitTransaction::WholeMessage) {
        count(DoUnit(unit));
        return;
    }
    if (!transaction_)
        BeginBatch();
    batch_.push_back(unit);
    if (Message().transaction == UnitTransaction::BatchBySet) {
        if (static_cast<int>(batch_.size()) >= Message().unitsPerBatch)
            CommitBatch();
        return;
    }
    try {
        count(DoUnit(unit));
    } catch (...) {
        FailBatch(batch_.size() - 1);
        throw;
    }
    if (static_cast<int>(batch_.size()) >= Message().unitsPerBatch)
        CommitBatch();
}

std::vector<UnitOutcome> TRN_Importy::DoUnits(const std::vector<ImportUnit>& units)
{
    std::vector<UnitOutcome> outcomes;
    for (const ImportUnit& unit : units)
        outcomes.push_back(DoUnit(unit));
    return outcomes;
}

void TRN_Importy::DiscardBatch()
{
    transaction_.reset();
    rows_.clear();
    batchLines_.clear();
    batchGood_ = batchBad_ = 0;
}

void TRN_Importy::ApplyBatchBySet()
{
    try {
        for (const UnitOutcome outcome : DoUnits(batch_))
            ++(outcome == UnitOutcome::Good ? batchGood_ : batchBad_);
        FlushRows();
        return;
    } catch (const db::ConnectionError&) {
        // The batch is lost with the connection, not refused.
        throw;
    } catch (const std::exception&) {
        if (batch_.size() == 1)
            throw;
    }
    // One of them cannot be applied: each is applied alone, so that those before it stay and it fails the import.
    std::vector<ImportUnit> units = std::move(batch_);
    batch_.clear();
    DiscardBatch();
    for (ImportUnit& unit : units) {
        BeginBatch();
        batch_.push_back(std::move(unit));
        CommitBatch();
    }
}

void TRN_Importy::FailBatch(size_t failedUnit)
{
    std::vector<ImportUnit> before(std::make_move_iterator(batch_.begin()),
                                   std::make_move_iterator(batch_.begin() + static_cast<qsizetype>(failedUnit)));
    transaction_.reset();
    rows_.clear();
    batch_.clear();
    batchLines_.clear();
    batchGood_ = batchBad_ = 0;
    holdLines_ = false;
    if (before.empty())
        return;
    // The units before the failed one are whole on their own: they are applied again, without it.
    try {
        BeginBatch();
        for (const ImportUnit& unit : before)
            ++(DoUnit(unit) == UnitOutcome::Good ? batchGood_ : batchBad_);
        CommitBatch();
    } catch (const std::exception&) {
        transaction_.reset();
        rows_.clear();
        batchLines_.clear();
        batchGood_ = batchBad_ = 0;
        holdLines_ = false;
    }
}

Progress TRN_Importy::Forwarding()
{
    return [this](ProgressKind kind, const QString& text, int value) {
        Report(kind, text, value);
        return StopRequested();
    };
}

// ---------------------------------------------------------------------------------------------------------------
// The log

int import_log::Open(const Opening& row)
{
    const Variant imported = Now();
    // The run's own mark on its row. When the connection is lost before the answer to the insert, the row may have
    // been stored or not: the second attempt looks for it before it adds one, so that the run keeps one row.
    const QString key = row.key.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : row.key;
    const auto insert = [&] {
        // Two desks that open a row at the same moment must not draw one number.
        return db::InTransaction([&] {
            db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext('ps_importy_log.id_importu')))sql");
            return db::Scalar<int>(R"sql(
                INSERT INTO ps_importy_log (id_importu, kod_modulu, wersja_modulu, komunikat_typ, komunikat_wersja,
                                            oddzial_nfz, kod_swiadcz, nr_generacji, nr_generacji_odb, czas_generacji,
                                            rok, data_importu, status_importu, nazwa_pliku, klucz_importu)
                SELECT COALESCE(max(id_importu), 0) + 1, :0, :1, :2, :3, :4, :5, CAST(:6 AS numeric),
                       CAST(:7 AS integer), CAST(:8 AS timestamp), CAST(:9 AS integer), CAST(:10 AS timestamp), :11, :12,
                       CAST(:13 AS uuid)
                  FROM ps_importy_log
                RETURNING id_importu)sql",
                                   AppCtxGeneral().GetAppId(), AppCtxGeneral().GetAppVersion(4), row.type, row.version,
                                   row.branch, row.provider, row.generation, row.recipientGeneration, row.generated,
                                   row.year.value_or(AppCtxGeneral().GetWorkYear()), imported, "T", row.file, key);
        });
    };
    try {
        return insert();
    } catch (const db::ConnectionError&) {
        if (const int stored = RowOf(key))
            return stored;
        return insert();
    }
}

void import_log::Close(int id, bool imported, const Failure& failure, const QString& report,
                       const std::optional<QString>& version)
{
    WriteLog([&] {
        db::Execute(R"sql(
            WITH outcome AS (
                UPDATE ps_importy_log SET status_importu = :1, blad_opis = COALESCE(:2, blad_opis),
                                          blad_kod = COALESCE(:7, blad_kod),
                                          blad_nr_linii = COALESCE(CAST(:3 AS integer), blad_nr_linii),
                                          komunikat_wersja = COALESCE(:5, komunikat_wersja),
                                          nr_generacji = COALESCE(CAST(:6 AS numeric), nr_generacji)
                 WHERE id_importu = :0)
            INSERT INTO ps_importy_log_szcz (id_importu, opis)
            SELECT CAST(:0 AS integer), :4 WHERE CAST(:4 AS text) IS NOT NULL
               AND NOT EXISTS (SELECT 1 FROM ps_importy_log_szcz WHERE id_importu = :0))sql",
                    id, imported ? "O" : "B", failure.text,
                    failure.line != 0 ? Variant(failure.line) : Variant(std::nullopt), report,
                    version ? Variant(*version) : Variant(std::nullopt),
                    version ? Variant(AsInteger(*version)) : Variant(std::nullopt),
                    failure.code ? Variant(QString::number(*failure.code)) : Variant(std::nullopt));
    });
}

int LogUnreadFile(const QString& fileName, const QString& reason, const QString& type, const QString& version)
{
    try {
        const int id = import_log::Open({.type = type, .version = version, .file = fileName});
        import_log::Close(id, false, {reason, 0, kFormatFailure}, {});
        return id;
    } catch (const std::exception&) {
        return 0;
    }
}

QString DecodedMessageText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    QByteArray encoding = DeclaredEncoding(bytes.left(200));
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        bytes.remove(0, end < 0 ? 0 : end + 2);
    }
    QStringDecoder decoder(encoding.isEmpty() ? "UTF-8" : encoding.constData());
    if (!decoder.isValid())
        return {};
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}
