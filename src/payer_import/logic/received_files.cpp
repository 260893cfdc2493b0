#include "payer_import/logic/received_files.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/settings/secret_setting.h"
#include "payer_import/logic/encryption.h"
#include "payer_import/logic/import_formats.h"
#include "platform/files/unpacking.h"
#include "platform/values/clock.h"
#include "settlement/logic/mail/payer_mail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

/// Archives inside archives are followed this deep, and no deeper.
constexpr int kDepthLimit = 4;

constexpr SecretSetting kDrugArchivePassword{"SYSTEM.NFZExpImp\\HasloUBM"};

QString Name(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString Stamp()
{
    return QLocale().toString(Now(), QLocale::ShortFormat);
}

/// Reads the root of a message: its type and versions, and nothing else.
class TCommunicateType : public TRN_Importy {
public:
    bool Import(const QString& fileName, TProgressCallback) override { return ParseFile(fileName); }

    QString ProbedType, ProbedVersion, ProbedSubVersion, ProbeError;

protected:
    bool IsProbe() const override { return true; }

    void DoStartDocument() override { ProbedType = ProbedVersion = ProbedSubVersion = ProbeError = {}; }

    void DoStartElement(const QString& name, const XmlAttributes& attributes) override
    {
        if (name == u"komunikat") {
            for (const XmlAttribute& attribute : attributes) {
                if (attribute.localName == u"typ")
                    ProbedType = attribute.value;
                else if (attribute.qualifiedName == u"wersja")
                    ProbedVersion = attribute.value;
                else if (attribute.qualifiedName == u"nfz:wersja")
                    ProbedSubVersion = attribute.value;
            }
            return;
        }
        if (name == u"recepty") {
            ProbedType = "RECD";
            ProbedVersion = "none";
        }
        throw Abort();
    }

    void HandleParseError(ErrorKind, int line, int, int, const QString& message) override
    {
        if (ProbedType.isEmpty())
            ProbeError = "Błąd podczas odczytu typu komunikatu." +
                         (message.isEmpty() ? QString() : QString(" Linia %1: %2").arg(line).arg(message));
    }
};

} // namespace

TRN_ReceivedFiles::TRN_ReceivedFiles() = default;
TRN_ReceivedFiles::~TRN_ReceivedFiles() = default;

void TRN_ReceivedFiles::Report(ProgressKind kind, const QString& text, int value)
{
    if (kind <= ProgressKind::Plain)
        ReportText += ReportLine(kind, text) + "\r\n";
    if (OnProgress)
        OnProgress(kind, text, value);
}

void TRN_ReceivedFiles::StopIfCancelled(const QString& text)
{
    if (!CancelRequested)
        return;
    Report(ProgressKind::Status, text);
    Report(ProgressKind::Information, text);
    Report(ProgressKind::Percent, {}, 0);
    throw Abort();
}

void TRN_ReceivedFiles::Cancel()
{
    CancelRequested = true;
    // Only an import that runs has anything to undo; a finished importer's transaction is long closed.
    if (current_ && current_->IsRunning())
        current_->Rollback();
}

QString TRN_ReceivedFiles::SniffFileKind(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(10);
    if (head.size() < 10)
        return {};
    if (head.startsWith("PK"))
        return "ZIP";
    if (head.startsWith("BZ"))
        return "BZ2";
    if (head.startsWith("\x1f\x8b"))
        return "GZ";
    if (head == "-----BEGIN" || head.mid(2, 3) == "PGP")
        return "PGP";
    return "XML";
}

bool TRN_ReceivedFiles::ImportFile(const QString& fileName)
{
    return ImportFile(fileName, 0);
}

bool TRN_ReceivedFiles::ImportUnpacked(const QString& target, int depth, const QString& line)
{
    Report(ProgressKind::Information, line);
    return ImportFile(target, depth + 1);
}

bool TRN_ReceivedFiles::ImportFile(const QString& given, int depth)
{
    QString fileName = given;
    const QString kind = SniffFileKind(fileName);
    StopIfCancelled("Import przerwany przez użytkownika.");

    if (Name(fileName).startsWith("odpwczyt", Qt::CaseInsensitive)) {
        const int next = db::Scalar<int>(R"sql(SELECT COALESCE(max(id_importu), 0) + 1 FROM ps_importy_log)sql");
        const QString renamed =
            QFileInfo(fileName).dir().filePath(QString("odpw_%1_%2").arg(next).arg(Name(fileName).mid(8)));
        if (!QFile::rename(fileName, renamed)) {
            const QString text = "Import przerwany, błąd zmiany nazwy pliku " + Name(fileName);
            Report(ProgressKind::Status, text);
            Report(ProgressKind::Error, text);
            Report(ProgressKind::Percent, {}, 0);
            throw Abort();
        }
        fileName = renamed;
    }

    const auto unpackFailed = [&](const QString& status, const QString& error) {
        Report(ProgressKind::Status, status);
        Report(ProgressKind::Error, error);
        return false;
    };
    if (depth > kDepthLimit && !kind.isEmpty() && kind != u"XML")
        return unpackFailed("Błąd podczas rozpakowania pliku.", "Błąd podczas rozpakowywania pliku.");

    const QString name = Name(fileName);
    if (kind == u"ZIP" && QFileInfo(fileName).suffix() == u"tve") {
        // Packages of another installation's database go to the database import, which this program does not have.
        Report(ProgressKind::Information, "Importowanie pacjentów/deklaracji...");
        Report(ProgressKind::Information,
               "Błąd podczas importu pacjentów/deklaracji, zaimportuj plik ręcznie, aby znaleźć przyczynę błędu...");
        return true;
    }
    if (kind == u"ZIP") {
        Report(ProgressKind::Status, "Rozpakowanie pliku...");
        Report(ProgressKind::Information, "Rozpakowywanie pliku: " + name);
        QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
        QStringList entries;
        try {
            entries = ExtractZip(fileName, folder.path(), unpackLimit,
                                 QFileInfo(fileName).suffix() == u"ubm" ? kDrugArchivePassword() : QString());
        } catch (const Error& error) {
            return unpackFailed("Błąd podczas rozpakowania pliku.", "Błąd podczas rozpakowywania pliku. " + error.Message());
        }
        Report(ProgressKind::Status, "Rozpakowanie pliku...zakończone poprawnie.");
        Report(ProgressKind::Information, "Plik rozpakowany pomyślnie.");
        bool result = true;
        for (const QString& entry : entries)
            if (QFileInfo(entry).isFile()) {
                result = ImportFile(entry, depth + 1) && result;
                QFile::remove(entry);
            }
        return result;
    }
    if (kind == u"BZ2" || kind == u"GZ") {
        Report(ProgressKind::Status, "Rozpakowanie pliku...");
        Report(ProgressKind::Information, "Rozpakowywanie pliku: " + name);
        QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
        const QString target = folder.filePath(kind == u"BZ2" ? QFileInfo(fileName).completeBaseName() + ".xml"
                                                               : QFileInfo(fileName).completeBaseName());
        try {
            DecompressStreamFile(fileName, target, unpackLimit);
        } catch (const Error& error) {
            return unpackFailed("Błąd podczas rozpakowywania pliku.", "Błąd podczas rozpakowywania pliku. " + error.Message());
        }
        Report(ProgressKind::Status, "Rozpakowanie pliku...zakończone poprawnie.");
        return ImportUnpacked(target, depth, "Plik rozpakowany pomyślnie.");
    }
    if (kind == u"PGP") {
        Report(ProgressKind::Status, "Deszyfrowanie pliku...");
        Report(ProgressKind::Information, "Deszyfrowanie pliku: " + name);
        QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
        const QString target = folder.filePath(name + "1");
        bool decoded = false;
        try {
            decoded = DKLib32().DecodeFile(fileName, target);
        } catch (const Error&) {
            decoded = false;
        }
        if (!decoded)
            return unpackFailed("Błąd podczas deszyfrowania pliku.",
                                QString("Numer błędu: %1").arg(DKLib32().GetLastError()));
        Report(ProgressKind::Status, "Deszyfrowanie pliku...zakończone poprawnie.");
        return ImportUnpacked(target, depth, "Deszyfrowanie pliku zakończone pomyślnie");
    }
    if (kind == u"XML")
        return DispatchMessage(fileName);

    Report(ProgressKind::Error, "Błąd podczas importu pliku: " + name);
    Report(ProgressKind::Error, "Nieznany format pliku, plik nie może być wczytany.");
    return true;
}

bool TRN_ReceivedFiles::DispatchMessage(const QString& fileName)
{
    current_.reset();
    const QString name = Name(fileName);
    QString error;
    {
        TCommunicateType probe;
        probe.Import(fileName, {});
        error = probe.ProbeError;
        if (error.isEmpty()) {
            const Right right = IsContractMessage(probe.ProbedType) ? Right::ImportContracts : Right::ImportMessages;
            if (!Rights().HasRight(right, Refusal::Shown))
                return true;
            auto chosen = ChooseImporter(probe.ProbedType, probe.ProbedVersion, probe.ProbedSubVersion);
            if (auto* refusal = std::get_if<QString>(&chosen))
                error = *refusal;
            else
                current_ = std::move(std::get<ChosenImporter>(chosen).importer);
        }
    }
    if (!error.isEmpty()) {
        Report(ProgressKind::Error, "Błąd podczas importu pliku: " + name + "\r\n" + error);
        return false;
    }

    bool result = true;
    if (!CancelRequested) {
        Report(ProgressKind::Status, "Wczytywanie pliku XML.");
        Report(ProgressKind::Information, "Wczytywanie pliku: " + name);
        ReportText.clear();
        result = current_->Import(fileName, [this](ProgressKind kind, const QString& text, int value) {
            Report(kind, text, value);
        });
        if (current_->GetImportLogId() != 0 && !ReportText.isEmpty())
            db::Execute(R"sql(INSERT INTO ps_importy_log_szcz (id_importu, opis) VALUES (:0, :1))sql",
                        current_->GetImportLogId(), ReportText);
    }
    if (CancelRequested) {
        Report(ProgressKind::Information, Stamp() + " Import przerwany przez użytkownika.");
        Report(ProgressKind::Percent, {}, 0);
        throw Abort();
    }
    return result;
}

bool TRN_ReceivedFiles::ImportFromMail()
{
    try {
        Report(ProgressKind::Status, "Pobieranie wiadomości...");
        Report(ProgressKind::Information, "Pobieranie wiadomości z serwera");
        QString error;
        QStringList files;
        const int count = PayerMail().ReceiveFiles(error, files);
        bool result = true;
        if (!error.isEmpty() && count > 0) {
            Report(ProgressKind::Error, "Błąd podczas pobierania jednej z wiadomości.\r\n" + error);
            // What was fetched is still imported, but the run is not a success.
            result = false;
        }
        if (error.isEmpty() || count > 0) {
            Report(ProgressKind::Status,
                   QString("Pobieranie wiadomości zakończone poprawnie. Liczba pobranych: %1.").arg(count));
            Report(ProgressKind::Information,
                   count == 1 ? QString("Pobierano 1 wiadomość.") : QString("Pobierano %1 wiadomości.").arg(count));
            for (const QString& file : files) {
                if (!ImportFile(file))
                    result = false;
                if (CancelRequested)
                    break;
            }
            return result;
        }
        Report(ProgressKind::Status, "Błąd podczas pobierania wiadomości.");
        Report(ProgressKind::Error, "Błąd podczas pobierania wiadomości.\r\n" + error);
        return false;
    } catch (const std::exception& exception) {
        const QString text = dynamic_cast<const Abort*>(&exception) ? QString() : ErrorText(exception);
        Report(ProgressKind::Status, "Błąd podczas pobierania wiadomości.");
        Report(ProgressKind::Error, "Błąd podczas pobierania wiadomości.\r\n" + text);
        return false;
    }
}
