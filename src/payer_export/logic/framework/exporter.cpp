#include "payer_export/logic/framework/exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "payer_export/logic/framework/export_file.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_schema.h"
#include "settlement/logic/payer_codes.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>

#include <cxxabi.h>

#include <set>
#include <typeinfo>

namespace {

/// Runs of more batches than this read them over a session of their own.
constexpr int kBatchesForAReader = 3;

constexpr TextSetting MessageNamespaceUri{"SYSTEM.NFZExpImp\\NS_KOMUNIKATU", "X",
                                          "http://swd.tavrel.invalid/xml/swd-platnik/1"};
constexpr TextSetting NfzNamespaceUri{"SYSTEM.NFZExpImp\\NS_NFZ", "X", "http://nfz.tavrel.invalid/xml/swd-platnik/1"};
constexpr TextSetting SenderApplicationName{"SYSTEM.NFZExpImp\\APLIKACJA_NADAWCY", "X", "Tavrel wersja: "};
constexpr TextSetting SenderContactEmail{"SYSTEM.NFZExpImp\\KONTAKT_NADAWCY", "X", "pomoc@tavrel.invalid"};
constexpr TextSetting SenderSystemId = GetSystemId;

/// A refusal of the whole run, reported as it is.
class RunRefused : public Error {
public:
    using Error::Error;
};

/// What a prologue found wrong: the run fails with it, as it is.
class PrologueRefused : public Error {
public:
    using Error::Error;
};

QString ClassName(const std::exception& error)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(error).name()).section("::", -1);
}

QString Described(const std::exception& error)
{
    return ClassName(error) + ": " + ErrorText(error);
}

/// A month or a year as the run's row keeps it.
Variant NumberOrNull(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber && number != -1 ? Variant(number) : Variant::Null();
}

void AddLines(QString& text, const QString& lines)
{
    text += (text.isEmpty() ? QString() : kCrLf) + lines;
}

QString EndTag(const ElementSpec& element)
{
    TSAXXMLWriter closing;
    closing.EndElement(element.name);
    return closing.GetXML();
}

/// The header's elements. The header's own values are handed over in order.
const ElementTable& HeaderElements()
{
    constexpr Need R = Need::Required;
    static const ElementTable table{{
        {"komunikat",
         {{"xmlns", 0, R},
          {"xmlns:nfz", 0, R},
          {"typ", 0, R, "", "typu komunikatu"},
          {"wersja", 2, R, "", "numeru wersji komunikatu"},
          {"nfz:wersja", 3},
          {"id-odb", 16, R, "",
           "identyfikatora podmiotu (instytucji) odbiorcy komunikatu (parametr SYSTEM.WLASCIWY_ODDZIAL_NFZ)"},
          {"id-inst-odb", 38, Need::Always, "", "identyfikator systemu informatycznego odbiorcy komunikatu"},
          {"id-nad", 16, R, "",
           "identyfikatora podmiotu (instytucji) nadawcy komunikatu (parametr SYSTEM.KOD_SWIADCZENIODAWCY)"},
          {"id-inst-nad", 38, R, "",
           "identyfikatora systemu informatycznego nadawcy komunikatu (parametr SYSTEM.ID_SYSTEMU)"},
          {"nr-gen", 0, R, "",
           "numeru kolejnej generacji komunikatu z danej instalacji systemu informatycznego u danego "
           "świadczeniodawcy"},
          {"czas-gen", 0, R, "", "daty i czasu generacji komunikatu"},
          {"nfz:info-aplik-nad", 40},
          {"nfz:info-kontakt-nad", 100}}},
        {"swiadczeniodawca",
         {{"typ-id-swd", 0, R, "", "typu identyfikatora świadczeniodawcy"},
          {"id-swd", 16, R, "", "identyfikatora świadczeniodawcy"},
          {"id-inst", 38, R, "", "identyfikatora instalacji systemu informatycznego świadczeniodawcy"},
          {"nfz:info-kontakt", 100}}},
    }};
    return table;
}

const ElementSpec& KomunikatFor(bool recipientSystemId, bool installationSends)
{
    // The recipient's system id is written only by the messages that carry it; the sender's is the installation's
    // own where the payer's branch family says so.
    static const auto variant = [](bool withRecipient, bool installation) {
        ElementSpec komunikat = HeaderElements()["komunikat"];
        if (!withRecipient)
            std::erase_if(komunikat.attributes,
                          [](const AttributeSpec& a) { return a.name == std::string_view("id-inst-odb"); });
        if (installation)
            for (AttributeSpec& attribute : komunikat.attributes)
                if (attribute.name == std::string_view("id-inst-nad"))
                    attribute.description =
                        "identyfikatora systemu informatycznego nadawcy komunikatu (parametr SYSTEM.ID_INSTALACJI)";
        return komunikat;
    };
    static const ElementSpec variants[2][2] = {{variant(false, false), variant(false, true)},
                                               {variant(true, false), variant(true, true)}};
    return variants[recipientSystemId][installationSends];
}

} // namespace

TRN_Eksporty::TRN_Eksporty(const ExportFormat& format, int exportId)
    : format_(format), exportId_(exportId), filters_(std::make_unique<TExpFilters>(exportId)), elements_(memory_)
{
    for (const FilterSpec& filter : format_.filters) {
        TExpFilter* added = filters_->AddWithDefault(filter.code, filter.caption,
                                                     filter.fallback ? filter.fallback() : Variant::Null());
        added->shown = filter;
        if (filter.control == FilterControl::None)
            added->SetValue(Variant::Null());
    }
}

TRN_Eksporty::~TRN_Eksporty() = default;

bool TRN_Eksporty::Execute(QString& fileName, ExportProgress progress)
{
    checkOnly_ = false;
    outputPath_ = fileName;
    progress_ = std::move(progress);
    TakeFilters();
    RunAll({});
    if (!outcome_.Failed())
        fileName = outputPath_;
    return !outcome_.Failed();
}

QString TRN_Eksporty::CheckOnly(const ExportParameters& parameters)
{
    checkOnly_ = true;
    progress_ = nullptr;
    TakeFilters();
    RunAll(parameters);
    return outcome_.text;
}

void TRN_Eksporty::TakeFilters()
{
    month = filters_->GetValue("MIESIAC").AsString();
    contractNumber = filters_->GetValue("NR_UMOWY").AsString();
    year = QString::number(AppCtxGeneral().GetWorkYear());
}

bool TRN_Eksporty::SaveFilters()
{
    filters_->Save(exportId_);
    return true;
}

QString TRN_Eksporty::MissingValueMsg(const QString& element, const QString& attribute) const
{
    return MissingText(DescribeField(element, attribute));
}

QString TRN_Eksporty::DescribeField(const QString& element, const QString& attribute) const
{
    if (element == u"komunikat") {
        const ElementSpec& komunikat =
            format_.header == HeaderKind::Short ? Komunikat() : KomunikatFor(true, branchFamily_ == u"KS");
        return QString::fromUtf8(komunikat.Describe(attribute));
    }
    if (const QString header = HeaderElements().Describe(element, attribute); !header.isEmpty())
        return header;
    return format_.elements.Describe(element, attribute);
}

AttributeSpec TRN_Eksporty::HeaderAttribute(const char* name, int cut)
{
    // An older message names two of the values otherwise.
    const std::string_view full = name == std::string_view("oddz-nfz")  ? "id-odb"
                                  : name == std::string_view("kod-swd") ? "id-nad"
                                                                        : name;
    return {name, cut, Need::Required, "", HeaderElements()["komunikat"].Describe(QString::fromLatin1(full))};
}

QString TRN_Eksporty::SanitizeFileNamePart(QString text)
{
    for (const QChar forbidden : QStringView(u"\\/*\":<>?"))
        text.replace(forbidden, u'-');
    return text;
}

void TRN_Eksporty::Report(ProgressKind kind, const QString& text, int value) const
{
    if (progress_)
        progress_(kind, text, value);
}

void TRN_Eksporty::ReadInstallation()
{
    recipientBranch_ = GetDepartmentCode();
    providerCode_ = GetServiceProviderCode();
    installationId_ = GetInstallationNumber();
    if (installationId_.isEmpty())
        installationId_ = providerCode_;
    branchFamily_ = TRNFun::GetBranchSystemFamily();
    senderSystemId_ = branchFamily_ == u"KS" ? installationId_ : SenderSystemId();
    messageNamespace_ = MessageNamespaceUri();
    nfzNamespace_ = NfzNamespaceUri();
    firstXsdPath_ = *format_.nfzSchema.key ? format_.nfzSchema() : QString();
    secondXsdPath_ = *format_.messageSchema.key ? format_.messageSchema() : QString();
}

QString TRN_Eksporty::FileNameFor(const QString& given) const
{
    if (!given.isEmpty() && !given.endsWith(u'/') && !given.endsWith(u'\\') && !QFileInfo(given).isDir()) {
        if (QFileInfo::exists(given) || QFileInfo::exists(ExportFile::TemporaryName(given)))
            throw Error(QString("Plik o podanej nazwie istnieje: %1").arg(given));
        return given;
    }
    QString folder = given;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    const std::pair<const char*, QString> parts[] = {
        {"{provider}", SanitizeFileNamePart(providerCode_)},
        {"{installation}", SanitizeFileNamePart(installationId_)},
        {"{_month}", month.isEmpty() ? QString() : u'_' + month},
        {"{month}", month},
        {"{year}", year},
        {"{contract}", SanitizeFileNamePart(contractNumber)},
        {"{source}", source},
        {"{type}", GetMessageType()},
        {"{number}", QString::number(exportNo_)},
    };
    // The format's own placeholders first, in one pass over the pattern, so that no value is read as a placeholder.
    const QString pattern = QString::fromUtf8(format_.fileName);
    QString stem;
    qsizetype from = 0;
    static const QRegularExpression field(R"(\{(\w+)\})");
    for (const QRegularExpressionMatch& match : field.globalMatch(pattern)) {
        stem += pattern.mid(from, match.capturedStart() - from);
        const bool engines = std::any_of(std::begin(parts), std::end(parts), [&](const auto& part) {
            return match.captured(0) == QLatin1StringView(part.first);
        });
        stem += engines ? match.captured(0) : SanitizeFileNamePart(FileNameField(match.captured(1)));
        from = match.capturedEnd();
    }
    stem += pattern.mid(from);
    for (const auto& [placeholder, value] : parts)
        stem.replace(QLatin1StringView(placeholder), value);
    for (int n = 0;; ++n) {
        const QString candidate =
            folder + stem + (n == 0 ? QString() : u'_' + QString::number(n)) + format_.fileExtension;
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(ExportFile::TemporaryName(candidate)))
            return candidate;
    }
}

void TRN_Eksporty::OpenLogRow()
{
    // Two stations that start at the same moment must not draw one number.
    db::InTransaction([&] {
        db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext('ps_eksporty.nr_eksportu')))sql");
        exportNo_ = db::Scalar<int>(R"sql(SELECT coalesce(max(nr_eksportu), 0) + 1 FROM ps_eksporty)sql");
        if (checkOnly_)
            return;
        outputPath_ = FileNameFor(outputPath_);
        db::Execute(R"sql(
            INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_wersja, komunikat_data, oper_eksp,
                                     potw_status, nazwa_pliku, miesiac, umowa_rok, umowa_nr)
            VALUES (:0, 'T', :1, :2, :3, :4, 'N', :5, :6, :7, :8))sql",
                    exportNo_, GetMessageType(), format_.logVersion ? QString(format_.logVersion) : GetVersion(),
                    generated_, AppCtxGeneral().GetUserId(),
                    QFileInfo(outputPath_).fileName(), NumberOrNull(month), NumberOrNull(year), contractNumber);
        ExportJournal::Open(exportNo_, QFileInfo(outputPath_).absoluteFilePath());
    });
    rowOpened_ = !checkOnly_;
}

AttributeValues TRN_Eksporty::HeaderValues() const
{
    const QString application = SenderApplicationName() + AppCtxGeneral().GetAppVersion(4);
    const QString contact = SenderContactEmail();
    // The same value goes by another name in an older message.
    return {{"xmlns", messageNamespace_},
            {"xmlns:nfz", nfzNamespace_},
            {"typ", GetMessageType()},
            {"wersja", GetVersion()},
            {"nfz:wersja", GetSubVersion()},
            {"id-odb", recipientBranch_},
            {"oddz-nfz", recipientBranch_},
            {"id-nad", providerCode_},
            {"id-swd", providerCode_},
            {"kod-swd", providerCode_},
            {"id-inst-nad", senderSystemId_},
            {"id-inst", installationId_},
            {"typ-id-swd", "X"},
            {"nr-gen", QString::number(exportNo_)},
            {"czas-gen", generated_.toString("yyyy-MM-dd'T'HH:mm:ss")},
            {"nfz:info-aplik-nad", application},
            {"info-aplik-nad", application},
            {"nfz:info-kontakt-nad", contact},
            {"info-kontakt-nad", contact}};
}

const ElementSpec& TRN_Eksporty::Komunikat() const
{
    if (format_.header == HeaderKind::Short)
        if (const ElementSpec* own = format_.elements.Find("komunikat"))
            return *own;
    return KomunikatFor(format_.recipientSystemId, branchFamily_ == u"KS");
}

void TRN_Eksporty::WriteHeader()
{
    memory_.ResetOutput();
    headerText_.clear();
    tailText_.clear();
    if (format_.header == HeaderKind::None)
        return;
    AttributeValues values = HeaderValues();
    QString errors = AdjustHeader(values);
    if (errors.isEmpty()) {
        elements_.Start(Komunikat(), ByName(Komunikat(), values), errors);
        if (format_.header == HeaderKind::Full) {
            const ElementSpec& provider = HeaderElements()["swiadczeniodawca"];
            elements_.Write(provider, ByName(provider, values), errors);
        }
    }
    errors += CheckExportParams();
    if (!errors.isEmpty())
        throw Error(errors);
    headerText_ = memory_.GetXML();
    memory_.ResetOutput();
    WriteMessageTail();
    memory_.EndElement("komunikat");
    tailText_ = memory_.GetXML();
    memory_.ResetOutput();
}

void TRN_Eksporty::RunAll(const ExportParameters& parameters)
{
    const QString givenPath = outputPath_;
    outcome_ = {};
    rowOpened_ = anyMarked_ = false;
    discarded_.reset();
    file_.reset();
    schemas_.reset();
    schemasFailed_ = false;
    unitMarks_.clear();
    runMarks_.clear();
    openGroups_.clear();
    tally_ = {};
    Report(ProgressKind::Percent, {}, 0);

    try {
        ReadInstallation();
        const QDateTime now = Now();
        generated_ = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        if (!checkOnly_)
            for (const QString& line : ExportJournal::UndoAbandoned(format_))
                Report(ProgressKind::Information, line);
        OpenLogRow();
    } catch (const std::exception& error) {
        outcome_ = {'B', ErrorText(error)};
        Report(ProgressKind::Error, outcome_.text);
        outputPath_ = givenPath;
        stop_ = false;
        return;
    }

    try {
        try {
            WriteHeader();
        } catch (const Error& refused) {
            Report(ProgressKind::Error, refused.Message());
            Fail(refused.Message());
            outputPath_ = givenPath;
            stop_ = false;
            return;
        }
        try {
            WriteUnits(parameters);
        } catch (const RunRefused& refused) {
            Report(ProgressKind::Error, refused.Message());
            Fail(refused.Message());
            outputPath_ = givenPath;
            stop_ = false;
            return;
        }
        const bool kept = file_ != nullptr;
        if (discarded_)
            Abandon("Z", "A");
        else if (file_)
            Complete();
        else if (rowOpened_ && !ExportJournal::Finish(exportNo_, "Z", stop_ ? "A" : nullptr))
            throw RunTakenOver(QString("Eksport nr %1 został wycofany przez inną stację.").arg(exportNo_));
        if (checkOnly_ || discarded_ || (!kept && stop_))
            outcome_.status = 'A';
        if (!discarded_)
            ReportTally(tally_);
    } catch (const PrologueRefused& refused) {
        Report(ProgressKind::Error, refused.Message());
        Fail(refused.Message());
        outputPath_ = givenPath;
    } catch (const std::exception& error) {
        Report(ProgressKind::Error, Described(error));
        Fail("[Błąd] " + Described(error));
        outputPath_ = givenPath;
    }
    stop_ = false;
}

void TRN_Eksporty::Fail(const QString& text)
{
    outcome_.status = 'B';
    AddLines(outcome_.text, text);
    if (checkOnly_)
        return;
    try {
        Abandon("B", nullptr);
    } catch (const std::exception& error) {
        // The marks stay journalled: the next run of the type takes them back before it starts.
        const QString failure =
            QString("Nie udało się wycofać oznaczeń eksportu nr %1: %2").arg(exportNo_).arg(ErrorText(error));
        Report(ProgressKind::Error, failure);
        AddLines(outcome_.text, failure);
        try {
            db::Execute(R"sql(UPDATE ps_eksporty SET status = 'B' WHERE nr_eksportu = :0 AND status = 'T')sql",
                        exportNo_);
        } catch (const std::exception&) {
        }
    }
}

void TRN_Eksporty::Abandon(const char* status, const char* confirmation)
{
    TakeBackFiles();
    if (rowOpened_)
        ExportJournal::Undo(format_, exportNo_, status, confirmation);
    rowOpened_ = false;
}

void TRN_Eksporty::TakeBackFiles()
{
    if (!file_)
        return;
    const std::unique_ptr<ExportFile> file = std::move(file_);
    file->Remove();
}

void TRN_Eksporty::Complete()
{
    QString end;
    for (auto group = openGroups_.rbegin(); group != openGroups_.rend(); ++group)
        AddLines(end, EndTag(*group->element));
    openGroups_.clear();
    if (!tailText_.isEmpty())
        AddLines(end, tailText_);
    if (!format_.closingNotice.isEmpty())
        Report(ProgressKind::Information, format_.closingNotice);
    if (!end.isEmpty())
        file_->Append(kCrLf + end);
    file_->Complete();
    bool finished = false;
    try {
        finished = ExportJournal::Finish(exportNo_, "Z");
    } catch (const std::exception& error) {
        // Whether the last status reached the server before the connection went, the server tells.
        std::optional<QString> status;
        try {
            status = db::Scalar<QString>(R"sql(SELECT status FROM ps_eksporty WHERE nr_eksportu = :0)sql", exportNo_);
        } catch (const std::exception&) {
        }
        if (!status) {
            // Neither the file (complete under its name) nor the marks are taken back: the next run of the type sees
            // from the run's row which of them stands.
            file_.reset();
            rowOpened_ = false;
            throw;
        }
        finished = *status == u"Z";
        if (!finished)
            throw;
    }
    if (!finished)
        throw RunTakenOver(QString("Eksport nr %1 został wycofany przez inną stację.").arg(exportNo_));
    file_.reset();
    rowOpened_ = false;
}

std::optional<db::Statement> TRN_Eksporty::SelectUnits(const ExportParameters&)
{
    return std::nullopt;
}

QString TRN_Eksporty::WriteUnit(int)
{
    return {};
}

QString TRN_Eksporty::UnitName(int) const
{
    return {};
}

QString TRN_Eksporty::UnitErrors(int unit, const QString& errors) const
{
    const QString name = UnitName(unit);
    return name.isEmpty() ? errors : name + kCrLf + errors;
}

void TRN_Eksporty::ReportSelection(int) {}

void TRN_Eksporty::ReportTally(const UnitTally&) {}

QString TRN_Eksporty::FileNameField(const QString&) const
{
    return {};
}

int TRN_Eksporty::UnitKey(int unit) const
{
    return units_.Int(unit, format_.unitKey);
}

const RowSet& TRN_Eksporty::Batch(const char* read) const
{
    const auto found = batch_.find(QString(read));
    if (found == batch_.end())
        throw Error(QString("Komunikat nie zna odczytu %1.").arg(read));
    return found->second;
}

void TRN_Eksporty::Within(const char* element, const AttributeValues& values, QString& errors,
                          const std::function<void()>& children, const QString& refusals) const
{
    Tags().Within(Element(element), ByName(Element(element), values), errors, children, refusals);
}

void TRN_Eksporty::AddLine(const QString& line)
{
    lines_ += line + kCrLf;
}

void TRN_Eksporty::AddMarkup(const QString& markup)
{
    memory_.WriteRaw(markup);
}

QString TRN_Eksporty::CurrentPart() const
{
    return format_.output.kind == ExportOutput::Kind::Text ? lines_ : memory_.GetXML();
}

void TRN_Eksporty::ResetPart()
{
    memory_.ResetOutput();
    lines_.clear();
}

namespace {

void AddMark(PendingMarks& marks, const MarkSpec& spec, int key, const QStringList& values)
{
    if (qsizetype(spec.values.size()) != values.size())
        throw Error(QString("Oznaczenie %1 otrzymało %2 wartości zamiast %3.")
                        .arg(spec.name)
                        .arg(values.size())
                        .arg(spec.values.size()));
    MarkRows& rows = marks[QString(spec.name)];
    rows.values.resize(spec.values.size());
    rows.keys.push_back(key);
    for (qsizetype i = 0; i < values.size(); ++i)
        rows.values[i] << values[i];
}

void MergeMarks(PendingMarks& into, const PendingMarks& from)
{
    for (const auto& [name, rows] : from) {
        MarkRows& target = into[name];
        target.keys.insert(target.keys.end(), rows.keys.begin(), rows.keys.end());
        target.values.resize(rows.values.size());
        for (size_t i = 0; i < rows.values.size(); ++i)
            target.values[i] << rows.values[i];
    }
}

} // namespace

void TRN_Eksporty::Mark(const char* mark, int key, const QStringList& values)
{
    if (!checkOnly_)
        AddMark(unitMarks_, format_.Mark(mark), key, values);
}

void TRN_Eksporty::MarkRun(const char* mark, int key, const QStringList& values)
{
    if (!checkOnly_)
        AddMark(runMarks_, format_.Mark(mark), key, values);
}

void TRN_Eksporty::Discard(const QString& why)
{
    discarded_ = why;
    AddLines(outcome_.text, why);
    Report(ProgressKind::Information, why);
}

std::vector<db::Statement> TRN_Eksporty::BatchReads(int first, int count) const
{
    std::vector<int> keys;
    keys.reserve(count);
    for (int unit = first; unit < first + count; ++unit)
        keys.push_back(UnitKey(unit));
    const db::Params named = ReadParameters();
    std::vector<db::Statement> reads;
    for (const BatchRead& read : format_.reads)
        if (!read.when || read.when(*this)) {
            db::Statement& statement = reads.emplace_back(read.sql, keys);
            statement.params.Add(named);
            statement.repeated = true;
        }
    return reads;
}

void TRN_Eksporty::ReadBatch(int first, int count)
{
    std::vector<db::Result> results;
    if (ready_.first == first) {
        results = std::move(ready_.results);
    } else {
        for (const db::Statement& statement : BatchReads(first, count))
            results.push_back(db::Run(statement));
    }
    ready_ = {};
    batch_.clear();
    auto result = results.begin();
    for (const BatchRead& read : format_.reads)
        batch_.emplace(QString(read.name),
                       !read.when || read.when(*this) ? RowSet(std::move(*result++), read.key) : RowSet());
}

void TRN_Eksporty::GroupsOf(int unit, std::vector<Group>& groups, QString& errors) const
{
    for (const GroupSpec& spec : format_.groups) {
        const ElementSpec& element = format_.elements[spec.element];
        TSAXXMLWriter writer;
        ElementWriter(writer).Start(element, UnitRow(unit), errors);
        groups.push_back({&element, UnitRow(unit)[spec.key], writer.GetXML()});
    }
}

std::unique_ptr<db::Connection> TRN_Eksporty::OpenReader()
{
    try {
        auto reader = std::make_unique<db::Connection>(db::DefaultConnection().Settings());
        // The reads take a batch's keys as an array and are written for the plan that serves any batch. Left to
        // itself, the server plans a prepared statement anew for each of its first five runs, which for the read of
        // the episodes with its twenty joins costs more than running it.
        reader->Run(db::Statement(R"sql(SELECT set_config('plan_cache_mode', 'force_generic_plan', false))sql"));
        return reader;
    } catch (const db::ConnectionError&) {
        // Fewer sessions do it all, only more slowly.
        return nullptr;
    }
}

void TRN_Eksporty::WriteUnits(const ExportParameters& parameters)
{
    const std::optional<db::Statement> selection = SelectUnits(parameters);
    units_ = selection ? RowSet(db::Run(*selection), format_.unitKey) : RowSet();
    const int count = units_.Count();
    tally_.selected = count;
    ReportSelection(count);
    if (count == 0)
        return;

    ResetPart();
    if (format_.frameCheck == FrameCheck::Always ||
        (format_.frameCheck == FrameCheck::WhenValidating && validateXml_)) {
        QString errors;
        ValidateAgainstXsd(errors, true);
        if (!errors.isEmpty())
            throw RunRefused(errors.trimmed());
    }
    QString prologue;
    if (const QString errors = WritePrologue(); !errors.isEmpty())
        throw PrologueRefused(errors);
    prologue = CurrentPart();
    ResetPart();

    const bool xml = format_.output.kind == ExportOutput::Kind::Xml;
    const bool checked = xml && validateXml_;
    // A long run reads its batches over sessions of their own, so that the server reads one batch while it marks
    // another: the first read of a batch, which holds the units and is the longest, over one, the others over a
    // second, the two at once.
    if (!checkOnly_ && count > kBatchesForAReader * format_.batchSize) {
        reader_ = OpenReader();
        if (reader_ && format_.reads.size() > 1)
            secondReader_ = OpenReader();
    }
    // The work sent ahead ends with the batches, whatever ends them. A run that fails is undone from its journal,
    // whatever that work marked.
    const auto settled = qScopeGuard([this] {
        try {
            ahead_.reading.Wait();
            ahead_.readingRest.Wait();
            ahead_.work.Wait();
        } catch (const std::exception&) {
        }
        ahead_ = {};
        ready_ = {};
        secondReader_.reset();
        reader_.reset();
    });
    for (int first = 0; first < count && !stop_ && !discarded_; first += format_.batchSize) {
        const int size = std::min(format_.batchSize, count - first);
        const int next = first + size;
        // The first batch is read by the run's session while the readers read the second.
        const bool nothingAhead = ahead_.work.IsEmpty() && ahead_.reading.IsEmpty() && ahead_.readingRest.IsEmpty();
        if (nothingAhead && reader_)
            SendAhead({}, next, count);
        ReadBatch(first, size);
        if (nothingAhead && !reader_)
            SendAhead({}, next, count);
        // A batch is checked as one document, as the payer will read it, and its units one by one only when that
        // fails, to find which of them are at fault. A batch that may reach the format's limit is checked unit by
        // unit, so that the limit counts only units that passed.
        const bool wholeBatch = checked && (format_.limit <= 0 || tally_.kept + size < format_.limit);
        std::vector<Written> written;
        std::vector<Written> kept;
        for (int unit = first; unit < first + size && !stop_ && !discarded_; ++unit) {
            ResetPart();
            unitMarks_.clear();
            Written& done = written.emplace_back(Written{unit});
            try {
                done.errors = WriteUnit(unit);
                GroupsOf(unit, done.groups, done.errors);
                if (checked && !wholeBatch && done.errors.isEmpty())
                    CheckAgainstSchemas(done.errors, Wrapped(done.groups, CurrentPart()));
            } catch (const std::exception& error) {
                if (format_.whole)
                    throw;
                done.errors = "[Błąd] " + Described(error);
            }
            if (done.errors.isEmpty()) {
                done.part = CurrentPart();
                for (const MarkSpec& mark : format_.marks)
                    if (mark.eachUnit) {
                        QStringList values;
                        for (const auto& [name, type] : mark.values)
                            values << UnitRow(unit)[name];
                        Mark(mark.name, UnitKey(unit), values);
                    }
                done.marks = std::move(unitMarks_);
                unitMarks_.clear();
            }
            if (!wholeBatch) {
                Settle(done, kept, count);
                written.clear();
            }
        }
        ResetPart();
        if (wholeBatch) {
            CheckTogether(written);
            for (Written& done : written)
                Settle(done, kept, count);
        }
        if (!kept.empty()) {
            if (!checkOnly_ && !file_) {
                file_ = std::make_unique<ExportFile>(outputPath_, format_.output);
                QString start = xml ? R"(<?xml version="1.0" encoding="UTF-8"?>)" + kCrLf + headerText_ : headerText_;
                if (!prologue.isEmpty())
                    start += (xml ? kCrLf : QString()) + prologue;
                file_->Append(start);
            }
        }
        SettleAhead();
        SendAhead(std::move(kept), next + format_.batchSize, count);
    }
    SettleAhead();
    if (format_.whole && stop_ && !tally_.limitReached && !discarded_)
        Discard("Eksport przerwany przez użytkownika");
}

void TRN_Eksporty::Settle(Written& done, std::vector<Written>& kept, int count)
{
    if (!done.errors.isEmpty()) {
        const QString reported = UnitErrors(done.unit, done.errors);
        Report(ProgressKind::Error, reported);
        AddLines(outcome_.text, reported);
        ++tally_.dropped;
    } else {
        kept.push_back(std::move(done));
        if (format_.limit > 0 && tally_.kept + int(kept.size()) >= format_.limit) {
            tally_.limitReached = true;
            stop_ = true;
        }
    }
    Report(ProgressKind::Percent, {}, (done.unit + 1) * 100 / count);
}

void TRN_Eksporty::CheckTogether(std::vector<Written>& written)
{
    // The text of a batch is some megabytes: it is written into the same buffers each time.
    std::vector<Group> open;
    checkedText_.resize(0);
    for (const Written& done : written)
        if (done.errors.isEmpty())
            Nest(checkedText_, open, done.groups, done.part);
    if (checkedText_.isEmpty())
        return;
    Nest(checkedText_, open, {}, {});
    if (PassesSchemas(checkedText_))
        return;
    for (Written& done : written)
        if (done.errors.isEmpty())
            CheckAgainstSchemas(done.errors, Wrapped(done.groups, done.part));
}

void TRN_Eksporty::Nest(QString& text, std::vector<Group>& open, const std::vector<Group>& wanted,
                        const QString& part) const
{
    size_t same = 0;
    while (same < open.size() && same < wanted.size() && open[same].key == wanted[same].key)
        ++same;
    for (size_t level = open.size(); level > same; --level)
        text += kCrLf + EndTag(*open[level - 1].element);
    open.resize(same);
    for (size_t level = same; level < wanted.size(); ++level) {
        text += kCrLf + wanted[level].start;
        open.push_back(wanted[level]);
    }
    if (!part.isEmpty()) {
        if (format_.output.kind == ExportOutput::Kind::Xml)
            text += kCrLf;
        text += part;
    }
}

QString TRN_Eksporty::Wrapped(const std::vector<Group>& groups, const QString& part) const
{
    QString text;
    for (const Group& group : groups)
        AddLines(text, group.start);
    AddLines(text, part);
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        AddLines(text, EndTag(*group->element));
    return text;
}

void TRN_Eksporty::SendAhead(std::vector<Written> units, int next, int count)
{
    std::vector<db::Statement> reads;
    if (next < count && !stop_ && !discarded_)
        reads = BatchReads(next, std::min(format_.batchSize, count - next));
    // Counted now, so that the format's limit sees them; taken back if their marks fail.
    tally_.kept += int(units.size());
    if (checkOnly_)
        units.clear();
    if (units.empty() && reads.empty())
        return;
    // The batch's text goes into the file now; its marks follow while the next batch is written.
    ahead_.before = file_ ? file_->Size() : 0;
    ahead_.groupsBefore = openGroups_;
    std::optional<PendingMarks> marks;
    if (!units.empty()) {
        QString& text = checkedText_;
        text.resize(0);
        marks.emplace();
        for (Written& done : units) {
            Nest(text, openGroups_, done.groups, done.part);
            MergeMarks(*marks, done.marks);
        }
        file_->Append(text);
        if (!anyMarked_ && !format_.markingNotice.isEmpty())
            Report(ProgressKind::Information, format_.markingNotice);
    }
    ahead_.units = std::move(units);
    ahead_.first = next;
    ahead_.results.clear();
    ahead_.rest.clear();
    ahead_.read = false;
    const bool reading = !reads.empty();
    std::vector<db::Statement> rest;
    if (secondReader_ && reads.size() > 1) {
        rest.assign(std::make_move_iterator(reads.begin() + 1), std::make_move_iterator(reads.end()));
        reads.resize(1);
    }
    ahead_.restRead = rest.empty();
    const auto readInto = [](std::vector<db::Statement> statements, std::vector<db::Result>& results, bool& done) {
        return [statements = std::move(statements), &results, &done] {
            try {
                for (const db::Statement& statement : statements)
                    results.push_back(db::Run(statement));
                done = true;
            } catch (const std::exception&) {
                // The batch reads them again itself when it comes, and meets what failed there.
            }
        };
    };
    const auto read = readInto(std::move(reads), ahead_.results, ahead_.read);
    if (!rest.empty())
        ahead_.readingRest = secondReader_->RunAhead(readInto(std::move(rest), ahead_.rest, ahead_.restRead));
    if (reader_ && reading)
        ahead_.reading = reader_->RunAhead(read);
    if (marks || !reader_) {
        const bool withRunMarks = !anyMarked_;
        ahead_.work = db::DefaultConnection().RunAhead(
            [this, marks = std::move(marks), withRunMarks, read = reader_ ? nullptr : std::function<void()>(read)] {
                if (marks)
                    MarkBatch(*marks, withRunMarks);
                if (read)
                    read();
            });
    }
}

void TRN_Eksporty::SettleAhead()
{
    if (ahead_.work.IsEmpty() && ahead_.reading.IsEmpty() && ahead_.readingRest.IsEmpty())
        return;
    // Its reads raise nothing: a read that failed is made again when its batch comes.
    ahead_.reading.Wait();
    ahead_.readingRest.Wait();
    std::exception_ptr failure;
    try {
        ahead_.work.Wait();
    } catch (const RunTakenOver&) {
        ahead_ = {};
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    Ahead sent = std::exchange(ahead_, {});
    if (sent.read && sent.restRead) {
        ready_ = {sent.first, std::move(sent.results)};
        std::move(sent.rest.begin(), sent.rest.end(), std::back_inserter(ready_.results));
    }
    if (sent.units.empty())
        return;
    if (!failure) {
        anyMarked_ = true;
        return;
    }
    // Nothing of the batch is marked, so nothing of it may stay in the file; what is left of it goes again alone.
    tally_.kept -= int(sent.units.size());
    file_->TruncateTo(sent.before);
    openGroups_ = sent.groupsBefore;
    if (LeaveOutRefused(sent.units, failure))
        WriteBatch(std::move(sent.units));
}

void TRN_Eksporty::MarkBatch(const PendingMarks& marks, bool withRunMarks)
{
    db::InTransaction([&] {
        ExportJournal::Claim(exportNo_);
        ExportJournal::Apply(format_, exportNo_, marks);
        if (withRunMarks)
            ExportJournal::Apply(format_, exportNo_, runMarks_);
    });
}

void TRN_Eksporty::WriteBatch(std::vector<Written> units)
{
    const qint64 before = file_->Size();
    const std::vector<Group> groupsBefore = openGroups_;
    while (!units.empty()) {
        openGroups_ = groupsBefore;
        QString& text = checkedText_;
        text.resize(0);
        PendingMarks marks;
        for (Written& done : units) {
            Nest(text, openGroups_, done.groups, done.part);
            MergeMarks(marks, done.marks);
        }
        file_->Append(text);
        if (!anyMarked_ && !format_.markingNotice.isEmpty())
            Report(ProgressKind::Information, format_.markingNotice);
        try {
            MarkBatch(marks, !anyMarked_);
            anyMarked_ = true;
            tally_.kept += int(units.size());
            return;
        } catch (const RunTakenOver&) {
            throw;
        } catch (const std::exception&) {
            // Nothing of the batch is marked, so nothing of it may stay in the file.
            file_->TruncateTo(before);
            openGroups_ = groupsBefore;
            if (!LeaveOutRefused(units, std::current_exception()))
                return;
        }
    }
}

bool TRN_Eksporty::LeaveOutRefused(std::vector<Written>& units, const std::exception_ptr& failure)
{
    const auto drop = [&](int unit, const QString& why) {
        const QString failed = UnitErrors(unit, why);
        Report(ProgressKind::Error, failed);
        AddLines(outcome_.text, failed);
        ++tally_.dropped;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const MarksRefused& refused) {
        // The units whose rows changed leave the batch, and the others go again.
        const std::set<int> changed(refused.keys.begin(), refused.keys.end());
        const size_t count = units.size();
        std::erase_if(units, [&](const Written& done) {
            if (!changed.contains(UnitKey(done.unit)))
                return false;
            drop(done.unit, refused.Message());
            return true;
        });
        if (units.size() < count)
            return true;
        for (const Written& done : units)
            drop(done.unit, refused.Message());
    } catch (const std::exception& error) {
        if (format_.whole)
            throw;
        for (const Written& done : units)
            drop(done.unit, "[Błąd] " + Described(error));
    }
    return false;
}

bool TRN_Eksporty::ValidateAgainstXsd(QString& errors, bool force)
{
    if ((!force && !validateXml_) || !errors.isEmpty())
        return true;
    return CheckAgainstSchemas(errors, memory_.GetXML());
}

void TRN_Eksporty::LoadSchemas()
{
    // Compiled once for the whole run: a schema of the payer's takes longer to compile than a thousand parts to check.
    if (schemas_ || schemasFailed_ || (firstXsdPath_.isEmpty() && secondXsdPath_.isEmpty()))
        return;
    try {
        std::vector<std::pair<QString, QString>> files;
        if (!firstXsdPath_.isEmpty())
            files.emplace_back(nfzNamespace_, firstXsdPath_);
        if (!secondXsdPath_.isEmpty())
            files.emplace_back(messageNamespace_, secondXsdPath_);
        schemas_ = std::make_unique<XmlSchemaSet>(files);
    } catch (const Error&) {
        schemasFailed_ = true;
    }
}

const QByteArray& TRN_Eksporty::Document(QStringView body)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    document_.resize(utf8.requiredSpace(headerText_.size() + body.size() + tailText_.size()));
    char* end = utf8.appendToBuffer(document_.data(), headerText_);
    end = utf8.appendToBuffer(end, body);
    end = utf8.appendToBuffer(end, tailText_);
    document_.resize(end - document_.data());
    return document_;
}

bool TRN_Eksporty::CheckAgainstSchemas(QString& errors, QStringView body)
{
    bool result = true;
    LoadSchemas();
    if (schemasFailed_) {
        errors += kCrLf + "Błąd walidacji formatu pliku" + kCrLf + "Nie można załadować plików XSD.";
        result = false;
    }
    const QByteArray& document = Document(body);
    const XmlProblem problem = schemas_ ? schemas_->Validate(document) : CheckWellFormed(document);
    if (!problem.IsEmpty()) {
        errors += kCrLf + "Błąd walidacji formatu pliku" + kCrLf + problem.reason + kCrLf + problem.sourceText;
        return false;
    }
    return result;
}

bool TRN_Eksporty::PassesSchemas(QStringView body)
{
    LoadSchemas();
    if (schemasFailed_)
        return false;
    const QByteArray& document = Document(body);
    return schemas_ ? schemas_->Accepts(document) : CheckWellFormed(document).IsEmpty();
}
