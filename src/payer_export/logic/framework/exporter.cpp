/*
 * Runs one export from its filters to its recorded outcome. Execute and CheckOnly both take the
 * filters and enter RunAll, which clears the last run's state, reads the installation, opens the
 * run's row, builds header and tail as texts, has the units written between them and then
 * completes, finishes or abandons the run. The members file_, rowOpened_ and discarded_ tell the
 * closing steps what exists to be completed or taken back, and every failure ends in outcome_.
 * Most small methods towards the end are default answers that a format's class may override.
 */
#include "payer_export/logic/framework/exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/framework/export_file.h"
#include "payer_export/logic/framework/exporter_common.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_schema.h"
#include "settlement/logic/payer_codes.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace export_engine;

namespace export_engine {

// The break goes between texts, never before the first: "a" added to an empty text gives "a", and
// "b" added to that gives "a", CR LF, "b".
void AddLines(QString& text, const QString& lines)
{
    text += (text.isEmpty() ? QString() : kCrLf) + lines;
}

// A writer of its own makes the tag, so the part held in memory_ is neither read nor changed.
QString EndTag(const ElementSpec& element)
{
    TSAXXMLWriter closing;
    closing.EndElement(element.name);
    return closing.GetXML();
}

} // namespace export_engine

namespace {

constexpr TextSetting MessageNamespaceUri{"SYSTEM.NFZExpImp\\NS_KOMUNIKATU", "X",
                                          "http://swd.tavrel.invalid/xml/swd-platnik/1"};
constexpr TextSetting NfzNamespaceUri{"SYSTEM.NFZExpImp\\NS_NFZ", "X", "http://nfz.tavrel.invalid/xml/swd-platnik/1"};
constexpr TextSetting SenderApplicationName{"SYSTEM.NFZExpImp\\APLIKACJA_NADAWCY", "X", "Tavrel wersja: "};
constexpr TextSetting SenderContactEmail{"SYSTEM.NFZExpImp\\KONTAKT_NADAWCY", "X", "pomoc@tavrel.invalid"};
constexpr TextSetting SenderSystemId = GetSystemId;

/// A month or a year as the run's row keeps it.
Variant NumberOrNull(const QString& text)
{
    // Empty or non-numeric text becomes NULL, and so does "-1", while "2024" is stored as 2024. A
    // run without a month or year thus leaves those columns NULL instead of failing on the
    // conversion.
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber && number != -1 ? Variant(number) : Variant::Null();
}

/// A text of the run's row in ps_eksporty, with what the clerk is told when it is too long: %1 the text.
struct LoggedText {
    const char* column;
    const char* tooLong;
    QString value;
};

/// Refuses, before the run's row is written, a text that its column cannot hold, of which the server would say only
/// in English that it is too long. The widths are the table's own.
void CheckLoggedWidths(std::initializer_list<LoggedText> texts)
{
    // PostgreSQL keeps the declared length of varchar and char plus 4 in atttypmod: varchar(20) is
    // stored as 24 and comes out here as 20. A column without a declared length has -1 there, is
    // not selected and so is not checked. Dropped columns and system columns are left out too.
    const db::Result widths = db::Rows(R"sql(
        SELECT attname::text, atttypmod - 4 FROM pg_attribute
         WHERE attrelid = 'ps_eksporty'::regclass AND attnum > 0 AND NOT attisdropped
           AND atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND atttypmod > 4)sql");
    QStringList refused;
    // Every text that is too long is collected, so the clerk sees them all in one refusal. The
    // message is filled as two separate strings, so that a "%1" inside a file name is not taken
    // for the place of the length.
    for (const LoggedText& text : texts)
        for (const db::Row& width : widths)
            if (width[0].AsString() == QLatin1StringView(text.column) && text.value.size() > width[1].AsInt())
                refused << QString::fromUtf8(text.tooLong).arg(text.value) +
                               QString(" dla rejestru eksportów (długość %1, dozwolona %2).")
                                   .arg(text.value.size())
                                   .arg(width[1].AsInt());
    if (!refused.isEmpty())
        throw Error("Nie można rozpocząć eksportu. " + refused.join(' '));
}

/// The header's elements. The header's own values are handed over in order.
const ElementTable& HeaderElements()
{
    constexpr Need R = Need::Required;
    // Built once, on first use. References to its elements are handed out and its descriptions are
    // looked up from several places, so code that needs a variation copies the element, as
    // KomunikatFor does.
    static const ElementTable table{{
        {"komunikat",
         {{"xmlns", 0, R},
          {"xmlns:nfz", 0, R},
          {"typ", 0, R, "", "typu komunikatu"},
          // Whole, as the run's row keeps it: the payer's acknowledgement finds the run by it.
          {"wersja", 0, R, "", "numeru wersji komunikatu"},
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
        // A copy, since the changes below must not reach the shared table, which DescribeField and
        // HeaderAttribute also read.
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
    // All four combinations are built once, so the returned reference stays valid for the whole
    // program. The first index is the recipient's id, the second the installation as sender:
    // [1][0] writes "id-inst-odb" and describes "id-inst-nad" by SYSTEM.ID_SYSTEMU.
    static const ElementSpec variants[2][2] = {{variant(false, false), variant(false, true)},
                                               {variant(true, false), variant(true, true)}};
    return variants[recipientSystemId][installationSends];
}

} // namespace

// The element writer is constructed on memory_, so memory_ must stay declared before elements_ in
// the class. The filters' fallbacks are evaluated here, once per exporter, not at each run.
TRN_Eksporty::TRN_Eksporty(const ExportFormat& format, int exportId)
    : format_(format), exportId_(exportId), filters_(std::make_unique<TExpFilters>(exportId)), elements_(memory_)
{
    for (const FilterSpec& filter : format_.filters) {
        TExpFilter* added = filters_->AddWithDefault(filter.code, filter.caption,
                                                     filter.fallback ? filter.fallback() : Variant::Null());
        added->shown = filter;
        // What the version does not let the user choose is its own default, whatever an earlier version stored.
        if (filter.control == FilterControl::None || filter.disabled)
            added->SetValue(Variant::Null());
    }
}

// Defined here because the header only forward-declares ExportFile and XmlSchemaSet, and a
// unique_ptr needs the complete type to delete its object.
TRN_Eksporty::~TRN_Eksporty() = default;

// The caller's name is replaced only on success, by the name the file really got; after a failure
// it stays as it was given. TakeFilters runs before RunAll, so an exception from it reaches the
// caller and does not become an outcome.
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

// Without a progress callback Report does nothing, so the refusals come back only through the
// outcome's text.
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
    // With MonthYearContract all three values are filled, with MonthAndYear the contract stays
    // empty, and with None all are empty. The year is the program's work year, not a filter.
    // Values that do not apply are emptied so that none is left over from an earlier run.
    const RunPeriod period = format_.period;
    month = period == RunPeriod::None ? QString() : filters_->GetValue("MIESIAC").AsString();
    year = period == RunPeriod::MonthYearContract || period == RunPeriod::MonthAndYear
               ? QString::number(AppCtxGeneral().GetWorkYear())
               : QString();
    contractNumber = period == RunPeriod::MonthYearContract ? filters_->GetValue("NR_UMOWY").AsString() : QString();
}

bool TRN_Eksporty::SaveFilters()
{
    // Saved under the id of the moment, which SetExportId may have changed since the constructor
    // loaded the filters.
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
        // The variant with the recipient's id is asked even when the format does not write it, so
        // that "id-inst-odb" always has a description. Before the first run branchFamily_ is
        // empty, and the sender's id is then described by SYSTEM.ID_SYSTEMU.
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
    // Only the description is looked up under the newer name. "kod-swd" stays the attribute that
    // is written, and takes the description of "id-nad"; HeaderValues therefore holds the value
    // under both names.
    return {name, cut, Need::Required, "", HeaderElements()["komunikat"].Describe(QString::fromLatin1(full))};
}

QString TRN_Eksporty::SanitizeFileNamePart(QString text)
{
    // Each character is replaced by one "-", so a contract "12/2024" becomes "12-2024" and its
    // slash cannot be read as a folder.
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
    // The order matters: the provider's code stands in for an empty installation number first, and
    // only then may the sender's id be taken from the installation.
    installationId_ = GetInstallationNumber();
    if (installationId_.isEmpty())
        installationId_ = providerCode_;
    branchFamily_ = TRNFun::GetBranchSystemFamily();
    senderSystemId_ = branchFamily_ == u"KS" ? installationId_ : SenderSystemId();
    messageNamespace_ = MessageNamespaceUri();
    nfzNamespace_ = NfzNamespaceUri();
    // A key that is an empty string means that the format names no such schema. The setting is
    // then not read and the path stays empty.
    firstXsdPath_ = *format_.nfzSchema.key ? format_.nfzSchema() : QString();
    secondXsdPath_ = *format_.messageSchema.key ? format_.messageSchema() : QString();
}

QString TRN_Eksporty::FileNameFor(const QString& given) const
{
    // A whole name is the user's own choice, so when it is taken, be it by a finished file or by a
    // temporary one, the run is refused instead of given another name. Only names made from the
    // pattern below get a number.
    if (!given.isEmpty() && !given.endsWith(u'/') && !given.endsWith(u'\\') && !QFileInfo(given).isDir()) {
        if (QFileInfo::exists(given) || QFileInfo::exists(ExportFile::TemporaryName(given)))
            throw Error(QString("Plik o podanej nazwie istnieje: %1").arg(given));
        return given;
    }
    QString folder = given;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    // "{_month}" brings its own underscore: month "5" gives "_5", and no month gives nothing, so
    // no stray underscore is left in the name. The export number must be drawn before this point,
    // since "{number}" uses it.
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
        // The engine's own placeholders pass through this loop unchanged and are filled
        // afterwards; any other name is asked of the format. With month 3 and number 41,
        // "S{_month}_{number}" leaves the loop as it is and then becomes "S_3_41".
        const bool engines = std::any_of(std::begin(parts), std::end(parts), [&](const auto& part) {
            return match.captured(0) == QLatin1StringView(part.first);
        });
        stem += engines ? match.captured(0) : SanitizeFileNamePart(FileNameField(match.captured(1)));
        from = match.capturedEnd();
    }
    stem += pattern.mid(from);
    for (const auto& [placeholder, value] : parts)
        stem.replace(QLatin1StringView(placeholder), value);
    // The plain name is tried first, then "_1", "_2" and so on. The temporary name counts as taken
    // too, because a run that is still writing has only that one.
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
        // The lock lasts until the transaction ends, so the next station reads the maximum only
        // after this run's row is committed or rolled back. On an empty table the first number is
        // 1.
        db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext('ps_eksporty.nr_eksportu')))sql");
        exportNo_ = db::Scalar<int>(R"sql(SELECT coalesce(max(nr_eksportu), 0) + 1 FROM ps_eksporty)sql");
        // A check gets a number for its header but stores no row, so it does not reserve that
        // number; a later run may draw the same one.
        if (checkOnly_)
            return;
        outputPath_ = FileNameFor(outputPath_);
        const QString version = format_.logVersion ? QString(format_.logVersion) : GetVersion();
        CheckLoggedWidths({{"komunikat_typ", "Typ komunikatu \"%1\" jest za długi", GetMessageType()},
                           {"komunikat_wersja", "Wersja komunikatu \"%1\" jest za długa", version},
                           {"nazwa_pliku", "Nazwa pliku \"%1\" jest za długa", QFileInfo(outputPath_).fileName()},
                           {"umowa_nr", "Numer umowy \"%1\" jest za długi", contractNumber}});
        db::Execute(R"sql(
            INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_wersja, komunikat_data, oper_eksp,
                                     potw_status, nazwa_pliku, miesiac, umowa_rok, umowa_nr)
            VALUES (:0, 'T', :1, :2, :3, :4, 'N', :5, :6, :7, :8))sql",
                    exportNo_, GetMessageType(), version, generated_, AppCtxGeneral().GetUserId(),
                    QFileInfo(outputPath_).fileName(), NumberOrNull(month), NumberOrNull(year), contractNumber);
        // The row keeps the bare file name, the journal the absolute path, by which the file can
        // be found whatever the working directory is. Both are stored in one transaction, so no
        // run has a row without its journal entry.
        ExportJournal::Open(exportNo_, QFileInfo(outputPath_).absoluteFilePath());
    });
    // Set only after the transaction has gone through, since Abandon takes this flag as the sign
    // that there is a run to undo.
    rowOpened_ = !checkOnly_;
    if (rowOpened_)
        retake_ = db::DefaultConnection().reopened.Subscribe([this] { RetakeRun(); });
}

void TRN_Eksporty::RetakeRun()
{
    // Told once: what the run does after that, its undo included, finds nothing of its own left to change.
    if (takenOver_)
        return;
    // Only a takeover is remembered. After any other error the flag stays false, so the next
    // reopening of the connection tries to take the run back again.
    try {
        ExportJournal::Retake(exportNo_);
    } catch (const RunTakenOver&) {
        takenOver_ = true;
        throw;
    }
}

// Holds more names than any one element uses; each element picks its own attributes by name.
// AdjustHeader may change the values before they are written.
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
    // A short header is the format's own "komunikat" entry; a format without such an entry falls
    // back to the common one.
    if (format_.header == HeaderKind::Short)
        if (const ElementSpec* own = format_.elements.Find("komunikat"))
            return *own;
    return KomunikatFor(format_.recipientSystemId, branchFamily_ == u"KS");
}

// Header and tail are made before any unit and kept as two texts, between which each checked part
// and finally the file's content is placed. With HeaderKind::None both stay empty.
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
    // Asked even when the header has already been refused, so that the clerk gets the missing
    // parameters in the same message.
    errors += CheckExportParams();
    if (!errors.isEmpty())
        throw Error(errors);
    headerText_ = memory_.GetXML();
    // Emptied between the two halves, or the tail would begin with the header again. The
    // "komunikat" element opened above is closed only in the tail.
    memory_.ResetOutput();
    WriteMessageTail();
    // A format's own entry may name a root of its own.
    memory_.EndElement(Komunikat().name);
    tailText_ = memory_.GetXML();
    memory_.ResetOutput();
}

void TRN_Eksporty::RunAll(const ExportParameters& parameters)
{
    // OpenLogRow replaces outputPath_ by the file's full name. Every failed end restores the given
    // one, so that the name of a file that was taken back does not remain.
    const QString givenPath = outputPath_;
    outcome_ = {};
    // An old rowOpened_ would make a failure of this run undo the previous run's number.
    rowOpened_ = anyMarked_ = takenOver_ = false;
    journalled_ = 0;
    // Whatever ends the run, a later reopen of the connection has nothing of it to take back.
    const auto released = qScopeGuard([this] { retake_.reset(); });
    discarded_.reset();
    file_.reset();
    schemas_.reset();
    schemasFailed_ = false;
    unitMarks_.clear();
    runMarks_.clear();
    changedMeanwhile_.clear();
    openGroups_.clear();
    tally_ = {};
    Report(ProgressKind::Percent, {}, 0);

    try {
        ReadInstallation();
        const QDateTime now = Now();
        // Fractions of a second are cut off, so that 07:04:09.873 is 07:04:09 both in the run's
        // row and in the header's "czas-gen".
        generated_ = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        // This must come before OpenLogRow: unfinished runs of this very station count as
        // abandoned, so the run's own row would be undone with them. A check skips it, since it
        // may not change the database.
        if (!checkOnly_)
            for (const QString& line : ExportJournal::UndoAbandoned(format_))
                Report(ProgressKind::Information, line);
        OpenLogRow();
    } catch (const std::exception& error) {
        // Fail is not called here, because the run has neither a file nor marks yet.
        outcome_ = {'B', ErrorText(error)};
        Report(ProgressKind::Error, outcome_.text);
        outputPath_ = givenPath;
        stop_ = false;
        return;
    }

    // The inner handlers and PrologueRefused report a refusal in its own words; the last handler
    // puts the export's title before the text, because an unexpected error does not say which
    // export it belongs to.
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
        // A file whose every unit was left out again holds nothing to send.
        if (!discarded_ && file_ && tally_.kept == 0)
            TakeBackFiles();
        // Remembered now, because Complete lets go of file_ and the outcome below still depends on
        // whether there was one.
        const bool kept = file_ != nullptr;
        // A discarded run is undone even if it has a file; a run with a file is completed; a run
        // without one only gets its last status. If Finish then gives false, another station has
        // ended the run, which counts as a failure.
        if (discarded_)
            Abandon("Z", "A");
        else if (file_)
            Complete();
        else if (rowOpened_ && !ExportJournal::Finish(exportNo_, "Z", stop_ ? "A" : nullptr))
            throw RunTakenOver(QString("Eksport nr %1 został wycofany przez inną stację.").arg(exportNo_));
        // A run stopped after some units were kept stays 'Z', because its file is complete and its
        // marks stand. Stopped with no file, it is 'A'.
        if (checkOnly_ || discarded_ || (!kept && stop_))
            outcome_.status = 'A';
        if (!discarded_)
            ReportTally(tally_);
    } catch (const PrologueRefused& refused) {
        Report(ProgressKind::Error, refused.Message());
        Fail(refused.Message());
        outputPath_ = givenPath;
    } catch (const std::exception& error) {
        // Said as the clerk knows the export, with the text of what failed.
        const QString failure = ExportTitle(GetMessageType()) + ": " + ErrorText(error);
        Report(ProgressKind::Error, failure);
        Fail("[Błąd] " + failure);
        outputPath_ = givenPath;
    }
    // The stop request is cleared at each end of a run and not at its start, so that a Cancel
    // given before the run still holds when the run begins.
    stop_ = false;
}

// The outcome is 'B' before the undo is tried, so a failing undo only adds its text to it. RunAll
// calls this from its handlers, which is why errors of the undo are turned into text here and not
// passed on.
void TRN_Eksporty::Fail(const QString& text)
{
    ReportChangedMeanwhile();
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
            // Touches the row only while it is still 'T', so a status that another station has set
            // meanwhile is not overwritten. If this fails too, nothing more is said, since the
            // failed undo is already in the outcome.
            db::Execute(R"sql(UPDATE ps_eksporty SET status = 'B' WHERE nr_eksportu = :0 AND status = 'T')sql",
                        exportNo_);
        } catch (const std::exception&) {
        }
    }
}

void TRN_Eksporty::Abandon(const char* status, const char* confirmation)
{
    // Its undo runs on whatever session it finds.
    retake_.reset();
    // The file goes first. If it cannot be removed, the exception skips the undo, and the journal
    // still holds everything needed to take back both.
    TakeBackFiles();
    if (rowOpened_)
        ExportJournal::Undo(format_, exportNo_, status, confirmation);
    rowOpened_ = false;
}

void TRN_Eksporty::TakeBackFiles()
{
    if (!file_)
        return;
    // Moved out before the removal, so file_ is empty even when Remove throws, and a second call
    // does nothing.
    const std::unique_ptr<ExportFile> file = std::move(file_);
    file->Remove();
}

void TRN_Eksporty::Complete()
{
    QString end;
    // The groups are closed from the innermost out: with A opened and then B inside it, B's end
    // tag comes first, then A's, then the tail.
    for (auto group = openGroups_.rbegin(); group != openGroups_.rend(); ++group)
        AddLines(end, EndTag(*group->element));
    openGroups_.clear();
    if (!tailText_.isEmpty())
        AddLines(end, tailText_);
    if (!format_.closingNotice.isEmpty())
        Report(ProgressKind::Information, format_.closingNotice);
    if (!end.isEmpty())
        file_->Append(kCrLf + end);
    // The file gets its final name before the row gets 'Z'. Should the station die in between, the
    // run still counts as unfinished and the next run of the type undoes it; the other order could
    // leave a finished run without its file.
    file_->Complete();
    bool finished = false;
    try {
        finished = ExportJournal::Finish(exportNo_, "Z");
    } catch (const std::exception& error) {
        // Whether the last status reached the server before the connection went, the server tells.
        std::optional<QString> status;
        // An error from Finish does not tell whether its statement was stored. If the row reads
        // 'Z', it was, and the run goes on as finished; with any other status the first error is
        // thrown again and Fail takes back file and marks.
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
    // file_ is still held here, so the Fail that follows removes the file that has just been
    // completed.
    if (!finished)
        throw RunTakenOver(QString("Eksport nr %1 został wycofany przez inną stację.").arg(exportNo_));
    file_.reset();
    rowOpened_ = false;
}

std::optional<db::Statement> TRN_Eksporty::SelectUnits(const ExportParameters&)
{
    // Without a statement there is nothing to select; a format that finds its units in another way
    // overrides this method.
    if (format_.selection.sql.isEmpty())
        return std::nullopt;
    db::Statement selection(format_.selection.sql);
    selection.params = ReadParameters();
    return selection;
}

db::Params TRN_Eksporty::ReadParameters() const
{
    db::Params values;
    // A parameter that names a filter takes the filter's value; any other is computed by its
    // function from this exporter, so it can use what the run has already read.
    for (const RunParameter& parameter : format_.selection.parameters)
        values.Add(db::Param{parameter.name,
                             parameter.filter ? filters_->GetValue(parameter.filter) : parameter.value(*this)});
    return values;
}

QString TRN_Eksporty::WriteUnit(int unit)
{
    QString errors;
    // Without a unit element nothing is written and no error is given, so such a format must
    // override WriteUnit for its units to have any content.
    if (format_.unitElement)
        Tags().Write(Element(format_.unitElement), UnitRow(unit), errors);
    return errors;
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

void TRN_Eksporty::ReportSelection(int count)
{
    const CountLines& counts = format_.counts;
    if (!counts.noun)
        return;
    const QString noun = QString::fromUtf8(counts.noun);
    if (count == 0) {
        // A null text asks for the default, so the noun "faktur" gives "Brak faktur do eksportu";
        // an empty text asks for silence.
        const QString none = counts.none ? QString::fromUtf8(counts.none) : "Brak " + noun + " do eksportu";
        if (!none.isEmpty())
            Report(ProgressKind::Information, none);
    } else if (counts.selected) {
        Report(ProgressKind::Information, "Liczba " + noun + " do wyeksportowania: " + QString::number(count));
    }
}

void TRN_Eksporty::ReportTally(const UnitTally& tally)
{
    const CountLines& counts = format_.counts;
    // With nothing selected there is no tally, since ReportSelection has already had its say about
    // the empty selection.
    if (!counts.noun || tally.selected == 0)
        return;
    const QString noun = QString::fromUtf8(counts.noun);
    Report(ProgressKind::Information, "Liczba " + noun + " wyeksportowanych poprawnie: " + QString::number(tally.kept));
    if (counts.dropped)
        Report(ProgressKind::Information,
               "Liczba " + noun + ", które nie zostały wyeksportowane: " + QString::number(tally.dropped));
}

// By default a placeholder that nobody knows simply vanishes from the file name.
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
    // A read that the format did not declare is an error and not an empty set, so a mistyped name
    // cannot pass for a unit without rows.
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
    // Nothing is escaped here, so the caller must hand over text that is already valid markup.
    memory_.WriteRaw(markup);
}

QString TRN_Eksporty::CurrentPart() const
{
    return format_.output.kind == ExportOutput::Kind::Text ? lines_ : memory_.GetXML();
}

void TRN_Eksporty::ResetPart()
{
    // Both buffers are emptied whatever the format's kind, so nothing of one unit can slip into
    // the next.
    memory_.ResetOutput();
    lines_.clear();
}
