#include "payer_export/logic/framework/exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_schema.h"
#include "settlement/logic/payer_codes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>

#include <typeinfo>

namespace {

constexpr TextSetting MessageNamespaceUri{"SYSTEM.NFZExpImp\\NS_KOMUNIKATU", "X",
                                          "http://swd.tavrel.invalid/xml/swd-platnik/1"};
constexpr TextSetting NfzNamespaceUri{"SYSTEM.NFZExpImp\\NS_NFZ", "X", "http://nfz.tavrel.invalid/xml/swd-platnik/1"};
constexpr TextSetting SenderApplicationName{"SYSTEM.NFZExpImp\\APLIKACJA_NADAWCY", "X", "Tavrel wersja: "};
constexpr TextSetting SenderContactEmail{"SYSTEM.NFZExpImp\\KONTAKT_NADAWCY", "X", "pomoc@tavrel.invalid"};
constexpr TextSetting SenderSystemId{"SYSTEM.ID_SYSTEMU"};

const QString kCrLf = "\r\n";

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

QString TemporaryName(const QString& path)
{
    return path + ".part";
}

} // namespace

TRN_Eksporty::TRN_Eksporty(int exportId)
    : exportId_(exportId), filters_(std::make_unique<TExpFilters>(exportId)),
      elements_(memory_, [this](const QString& element, const QString& attribute) {
          return MissingValueMsg(element, attribute);
      })
{
}

TRN_Eksporty::~TRN_Eksporty()
{
    if (file_) {
        file_->close();
        file_->remove();
    }
}

bool TRN_Eksporty::Execute(QString&, ExportProgress)
{
    return true;
}

bool TRN_Eksporty::RunExport(QString& fileName, ExportProgress progress, const ExportParameters& parameters,
                             int flags)
{
    noOutput_ = false;
    outputPath_ = fileName;
    progress_ = std::move(progress);
    const bool result = Run(parameters, flags);
    fileName = outputPath_;
    return result;
}

QString TRN_Eksporty::CheckOnly(const ExportParameters& parameters)
{
    noOutput_ = true;
    progress_ = nullptr;
    Run(parameters, 0);
    return lastErrors_;
}

bool TRN_Eksporty::SaveFilters()
{
    filters_->Save(exportId_);
    return true;
}

void TRN_Eksporty::CreateFilterArray()
{
    filters_ = std::make_unique<TExpFilters>(exportId_);
}

QString TRN_Eksporty::MissingValueMsg(const QString& element, const QString& attribute) const
{
    return MissingValueMsgFor(element, attribute, {}, -1);
}

QString TRN_Eksporty::MissingValueMsgFor(const QString& element, const QString& attribute, const QString& context,
                                         int index) const
{
    return "Nie podano " + DescribeField(element, attribute, context, index) + kCrLf;
}

QString TRN_Eksporty::DescribeField(const QString& element, const QString& attribute, const QString&, int) const
{
    static const std::vector<std::tuple<const char*, const char*, const char*>> fields = {
        {"komunikat", "typ", "typu komunikatu"},
        {"komunikat", "wersja", "numeru wersji komunikatu"},
        {"komunikat", "id-odb",
         "identyfikatora podmiotu (instytucji) odbiorcy komunikatu (parametr SYSTEM.WLASCIWY_ODDZIAL_NFZ)"},
        {"komunikat", "id-inst-odb", "identyfikator systemu informatycznego odbiorcy komunikatu"},
        {"komunikat", "id-nad",
         "identyfikatora podmiotu (instytucji) nadawcy komunikatu (parametr SYSTEM.KOD_SWIADCZENIODAWCY)"},
        {"komunikat", "nr-gen",
         "numeru kolejnej generacji komunikatu z danej instalacji systemu informatycznego u danego świadczeniodawcy"},
        {"komunikat", "czas-gen", "daty i czasu generacji komunikatu"},
        {"swiadczeniodawca", "typ-id-swd", "typu identyfikatora świadczeniodawcy"},
        {"swiadczeniodawca", "id-swd", "identyfikatora świadczeniodawcy"},
        {"swiadczeniodawca", "id-inst", "identyfikatora instalacji systemu informatycznego świadczeniodawcy"},
    };
    if (element == u"komunikat" && attribute == u"id-inst-nad")
        return QString("identyfikatora systemu informatycznego nadawcy komunikatu (parametr %1)")
            .arg(branchFamily_ == u"KS" ? "SYSTEM.ID_INSTALACJI" : "SYSTEM.ID_SYSTEMU");
    for (const auto& [fieldElement, fieldAttribute, description] : fields)
        if (element == QLatin1StringView(fieldElement) && attribute == QLatin1StringView(fieldAttribute))
            return description;
    return {};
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
}

void TRN_Eksporty::BuildFileName(QString& path) const
{
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\') && !QFileInfo(path).isDir())
        return;
    QString folder = path;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    const QString stem = folder + SanitizeFileNamePart(providerCode_) + u'_' + SanitizeFileNamePart(installationId_) +
                         (month.isEmpty() ? QString() : u'_' + month) + u'_' + GetMessageType() +
                         QString::number(exportNo_);
    for (int n = 0;; ++n) {
        const QString candidate = stem + (n == 0 ? QString() : u'_' + QString::number(n)) + ".xml";
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(TemporaryName(candidate))) {
            path = candidate;
            return;
        }
    }
}

void TRN_Eksporty::OpenLogRow()
{
    // Two stations that start at the same moment must not draw one number.
    db::InTransaction([&] {
        db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext('ps_eksporty.nr_eksportu')))sql");
        exportNo_ = db::Scalar<int>(R"sql(SELECT coalesce(max(nr_eksportu), 0) + 1 FROM ps_eksporty)sql");
        if (noOutput_)
            return;
        BuildFileName(outputPath_);
        db::Execute(R"sql(
            INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_wersja, komunikat_data, oper_eksp,
                                     potw_status, nazwa_pliku, miesiac, umowa_rok, umowa_nr)
            VALUES (:0, 'T', :1, :2, :3, :4, 'N', :5, :6, :7, :8))sql",
                    exportNo_, GetMessageType(), GetVersion(), generated_, AppCtxGeneral().GetUserId(),
                    QFileInfo(outputPath_).fileName(), NumberOrNull(month), NumberOrNull(year), contractNumber);
        rowOpened_ = true;
    });
}

void TRN_Eksporty::SetStatus(const char* status, const char* confirmation)
{
    if (!rowOpened_)
        return;
    db::Execute(R"sql(UPDATE ps_eksporty SET status = :1, potw_status = coalesce(:2, potw_status)
                       WHERE nr_eksportu = :0)sql",
                exportNo_, status, confirmation ? Variant(confirmation) : Variant::Null());
}

QString TRN_Eksporty::WriteKomunikatStart()
{
    ElementSpec komunikat{"komunikat",
                          {{"xmlns", 0, Need::Required},
                           {"xmlns:nfz", 0, Need::Required},
                           {"typ", 0, Need::Required},
                           {"wersja", 2, Need::Required},
                           {"nfz:wersja", 3},
                           {"id-odb", 16, Need::Required}}};
    std::vector<QString> values = {messageNamespace_, nfzNamespace_,       GetMessageType(),
                                   GetVersion(),      GetSubVersion(),     recipientBranch_};
    if (WritesRecipientSystemId() == u"1") {
        komunikat.attributes.push_back({"id-inst-odb", 38, Need::Always});
        values.push_back({});
    }
    komunikat.attributes.insert(komunikat.attributes.end(), {{"id-nad", 16, Need::Required},
                                                             {"id-inst-nad", 38, Need::Required},
                                                             {"nr-gen", 0, Need::Required},
                                                             {"czas-gen", 0, Need::Required},
                                                             {"nfz:info-aplik-nad", 40},
                                                             {"nfz:info-kontakt-nad", 100}});
    values.insert(values.end(), {providerCode_, senderSystemId_, QString::number(exportNo_),
                                 generated_.toString("yyyy-MM-dd'T'HH:mm:ss"),
                                 SenderApplicationName() + AppCtxGeneral().GetAppVersion(4), SenderContactEmail()});
    QString errors;
    elements_.Start(komunikat, values, errors);
    return errors;
}

QString TRN_Eksporty::WriteSwiadczeniodawcaStart()
{
    static const ElementSpec swiadczeniodawca{"swiadczeniodawca",
                                              {{"typ-id-swd", 0, Need::Required},
                                               {"id-swd", 16, Need::Required},
                                               {"id-inst", 38, Need::Required},
                                               {"nfz:info-kontakt", 100}}};
    QString errors;
    if (elements_.Start(swiadczeniodawca, {"X", providerCode_, installationId_, {}}, errors))
        elements_.End(swiadczeniodawca);
    return errors;
}

bool TRN_Eksporty::Run(const ExportParameters& parameters, int flags)
{
    const QString givenPath = outputPath_;
    lastErrors_.clear();
    stop_ = false;
    marked_ = false;
    rowOpened_ = false;
    recordsInAll = recordsDone = 0;
    schemas_.reset();
    schemasFailed_ = false;
    Report(ProgressKind::Percent, {}, 0);

    try {
        ReadInstallation();
        const QDateTime now = Now();
        generated_ = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
        OpenLogRow();
    } catch (const std::exception& error) {
        Report(ProgressKind::Error, ErrorText(error));
        outputPath_ = givenPath;
        lastErrors_ = ErrorText(error);
        return false;
    }

    try {
        QString errors = WriteKomunikatStart();
        errors += WriteSwiadczeniodawcaStart();
        errors += CheckExportParams();
        bool result = errors.isEmpty();
        if (!result) {
            outputPath_ = givenPath;
            Report(ProgressKind::Error, errors);
        } else {
            WriteHeaderAndTail();
            errors = WriteBody(parameters, flags);
            memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
            if (file_ && noOutput_) {
                DiscardOutputFile();
                if (marked_)
                    UndoMarks();
            } else if (file_) {
                CompleteFile();
            }
        }
        lastErrors_ = errors;
        if (!noOutput_)
            SetStatus("Z");
        else if (stop_)
            SetStatus("Z", "A");
        return result;
    } catch (const std::exception& error) {
        lastErrors_ += kCrLf + "[Błąd] " + Described(error);
        Report(ProgressKind::Error, Described(error));
        // The marks of a file that is not kept must not stay; when even that fails, the error above stands.
        try {
            DiscardOutputFile();
            if (marked_)
                UndoMarks();
            marked_ = false;
        } catch (const std::exception&) {
        }
        try {
            if (!noOutput_)
                SetStatus("B");
        } catch (const std::exception&) {
        }
        return false;
    }
}

void TRN_Eksporty::WriteHeaderAndTail()
{
    headerText_ = memory_.GetXML();
    memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
    WriteMessageTail();
    memory_.EndElement("komunikat");
    tailText_ = memory_.GetXML();
    memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
}

QString TRN_Eksporty::WriteBody(const ExportParameters&, int)
{
    return {};
}

bool TRN_Eksporty::ValidateAgainstXsd(QString& errors, bool force)
{
    if ((!force && !validateXml_) || !errors.isEmpty())
        return true;
    bool result = true;
    // Compiled once for the whole run: a schema of the payer's takes longer to compile than a thousand parts to check.
    if (!schemas_ && !schemasFailed_ && (!firstXsdPath.isEmpty() || !secondXsdPath.isEmpty())) {
        try {
            std::vector<std::pair<QString, QString>> files;
            if (!firstXsdPath.isEmpty())
                files.emplace_back(nfzNamespace_, firstXsdPath);
            if (!secondXsdPath.isEmpty())
                files.emplace_back(messageNamespace_, secondXsdPath);
            schemas_ = std::make_unique<XmlSchemaSet>(files);
        } catch (const Error&) {
            schemasFailed_ = true;
        }
    }
    if (schemasFailed_) {
        errors += kCrLf + "Błąd walidacji formatu pliku" + kCrLf + "Nie można załadować plików XSD.";
        result = false;
    }
    const QByteArray document = (headerText_ + memory_.GetXML() + tailText_).toUtf8();
    const XmlProblem problem = schemas_ ? schemas_->Validate(document) : CheckWellFormed(document);
    if (!problem.IsEmpty()) {
        errors += kCrLf + "Błąd walidacji formatu pliku" + kCrLf + problem.reason + kCrLf + problem.sourceText;
        return false;
    }
    return result;
}

void TRN_Eksporty::OpenFile()
{
    auto file = std::make_unique<QFile>(TemporaryName(outputPath_));
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw Error(QString("Nie można utworzyć pliku \"%1\". %2").arg(file->fileName(), file->errorString()));
    file_ = std::move(file);
    AppendToFile(R"(<?xml version="1.0" encoding="UTF-8"?>)" + kCrLf + headerText_);
}

void TRN_Eksporty::AppendToFile(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (file_->write(bytes) != bytes.size() || !file_->flush())
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(file_->fileName(), file_->errorString()));
}

void TRN_Eksporty::FlushBody(bool skip)
{
    if (!skip && !noOutput_) {
        if (!file_)
            OpenFile();
        if (const QString part = memory_.GetXML(); !part.isEmpty())
            AppendToFile(kCrLf + part);
    }
    memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
}

void TRN_Eksporty::CompleteFile()
{
    if (!tailText_.isEmpty())
        AppendToFile(kCrLf + tailText_);
    file_->close();
    if (file_->error() != QFileDevice::NoError)
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(file_->fileName(), file_->errorString()));
    if (!file_->rename(outputPath_))
        throw Error(QString("Nie można nadać plikowi nazwy \"%1\". %2").arg(outputPath_, file_->errorString()));
    file_.reset();
}

void TRN_Eksporty::DiscardOutputFile()
{
    if (!file_)
        return;
    file_->close();
    const QString name = file_->fileName();
    const bool removed = !QFile::exists(name) || file_->remove();
    file_.reset();
    if (!removed)
        throw Error(QString("[Błąd]  Nie udało się usunąć pliku: %1").arg(name));
}

TRN_Eksporty::UnitTally TRN_Eksporty::RunUnits(int count, int limit, QString& errors)
{
    UnitTally tally;
    recordsInAll = count;
    const auto addErrors = [&](const QString& text) { errors += (errors.isEmpty() ? QString() : kCrLf) + text; };
    for (int first = 0; first < count && !stop_; first += BatchSize()) {
        const int size = std::min(BatchSize(), count - first);
        try {
            LoadUnits(first, size);
        } catch (const std::exception& error) {
            for (int unit = first; unit < first + size; ++unit) {
                const QString failure = UnitFailure(unit, error);
                Report(ProgressKind::Error, failure);
                addErrors(failure);
                ++tally.dropped;
            }
            recordsDone += size;
            Report(ProgressKind::Percent, {}, (first + size) * 100 / count);
            continue;
        }

        std::vector<int> kept;
        std::vector<QString> parts;
        for (int unit = first; unit < first + size && !stop_; ++unit) {
            memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
            QString unitErrors;
            try {
                unitErrors = WriteUnit(unit);
                if (!ValidatesItsUnits())
                    ValidateAgainstXsd(unitErrors);
            } catch (const std::exception& error) {
                unitErrors = UnitFailure(unit, error);
            }
            if (!unitErrors.isEmpty()) {
                Report(ProgressKind::Error, unitErrors);
                addErrors(unitErrors);
                ++tally.dropped;
            } else {
                kept.push_back(unit);
                parts.push_back(memory_.GetXML());
                if (limit > 0 && tally.kept + int(kept.size()) >= limit) {
                    tally.limitReached = true;
                    stop_ = true;
                }
            }
            ++recordsDone;
            Report(ProgressKind::Percent, {}, (unit + 1) * 100 / count);
        }
        memory_.Open({}, TSAXXMLWriter::Declaration::Omit);
        if (!kept.empty())
            WriteBatch(kept, parts, tally, errors);
    }
    return tally;
}

void TRN_Eksporty::WriteBatch(const std::vector<int>& units, const std::vector<QString>& parts, UnitTally& tally,
                              QString& errors)
{
    if (noOutput_) {
        tally.kept += int(units.size());
        return;
    }
    if (!file_)
        OpenFile();
    const qint64 before = file_->size();
    QString text;
    for (const QString& part : parts)
        text += kCrLf + part;
    AppendToFile(text);
    try {
        db::InTransaction([&] { MarkUnits(units); });
        marked_ = true;
        tally.kept += int(units.size());
    } catch (const std::exception& error) {
        // Nothing of the batch is marked, so nothing of it may stay in the file.
        if (!file_->resize(before) || !file_->seek(before))
            throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(file_->fileName(), file_->errorString()));
        for (const int unit : units) {
            const QString failure = UnitFailure(unit, error);
            Report(ProgressKind::Error, failure);
            errors += (errors.isEmpty() ? QString() : kCrLf) + failure;
            ++tally.dropped;
        }
    }
}

QString TRN_Eksporty::UnitFailure(int unit, const std::exception& error) const
{
    const QString name = UnitName(unit);
    return (name.isEmpty() ? QString() : name + kCrLf) + "[Błąd] " + Described(error);
}

QString TRN_Eksporty::UnitName(int) const
{
    return {};
}

void TRN_Eksporty::LoadUnits(int, int) {}

QString TRN_Eksporty::WriteUnit(int)
{
    return {};
}

void TRN_Eksporty::MarkUnits(const std::vector<int>&) {}

void TRN_Eksporty::UndoMarks() {}
