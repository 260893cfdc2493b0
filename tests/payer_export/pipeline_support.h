// What the tests of the export pipeline share: an exporter that does what it is told, the payer's outbox on a local
// mail server, and the installation's folders and switches.
#pragma once

#include "core/app_context.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "payer_export/logic/framework/exporter.h"
#include "platform/files/files.h"
#include "settlement/logic/mail/payer_mail.h"
#include "support/local_server.h"
#include "support/messages.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

/// An exporter whose run writes a small file, writes none, fails, or fails after leaving a file, as it is told.
class ScriptedExporter : public IRN_Eksporty {
public:
    enum class Does { Write, Nothing, Fail, WriteAndFail };

    explicit ScriptedExporter(Does does = Does::Write, QString type = "SWIAD") : does(does), type(std::move(type)) {}

    bool Execute(QString& fileName, ExportProgress progress) override
    {
        ++runs;
        validated = validateXml_;
        if (does == Does::Fail)
            return false;
        if (does != Does::Nothing) {
            fileName = QDir(fileName).filePath(QString("%1_%2.xml").arg(type).arg(runs));
            WriteFile(fileName, Xml());
        }
        if (duringRun)
            duringRun();
        progress(ProgressKind::Information, "Wyeksportowano.", 0);
        return does != Does::WriteAndFail;
    }
    static QByteArray Xml() { return R"(<?xml version="1.0" encoding="UTF-8"?><komunikat typ="SWIAD"/>)"; }

    bool CanExport(const ExportProgress&) override { return true; }
    QString CheckOnly(const ExportParameters&) override { return {}; }
    void Cancel() override { cancelled = true; }
    QString GetMessageType() const override { return type; }
    QString GetVersion() const override { return "3"; }
    QString GetSubVersion() const override { return "1.2"; }
    QString GetPackageExt() const override { return ".swx"; }
    QString GetMailAddressKey() const override { return "SYSTEM.NFZMail\\AdresRozl"; }
    bool GetValidateXml() const override { return validateXml_; }
    void SetValidateXml(bool validate) override { validateXml_ = validate; }
    int GetExportId() const override { return -1; }
    void SetExportId(int) override {}
    int GetSchemePosition() const override { return 0; }
    void SetSchemePosition(int) override {}
    TExpFilters& GetFilters() override { return filters_; }
    bool SaveFilters() override { return true; }
    bool SetSourceId(const Variant&, const QString&) override { return true; }
    int GetExportNo() const override { return runs; }
    const ExportOutcome& Outcome() const override { return outcome_; }

    Does does;
    QString type;
    int runs = 0;
    bool cancelled = false;
    bool validated = false;
    std::function<void()> duringRun;

private:
    bool validateXml_ = false;
    TExpFilters filters_{-1};
    ExportOutcome outcome_;
};

/// The payer's mailbox behind a local SMTP server, set as the installation's mail server.
class Outbox {
public:
    Outbox() : server_("mail_server.py", {"smtp", "--folder", folder_.path(), "--user", "nadawca@example.com",
                                          "--password", "p"})
    {
        UseServer(server_.Port());
    }
    /// Mail goes to a port at which nothing listens.
    static void Down() { UseServer(ClosedPort()); }

    /// The attachments received, one a message: {name, content}.
    std::vector<std::pair<QString, QByteArray>> Received() const
    {
        std::vector<std::pair<QString, QByteArray>> files;
        for (const QString& name : QDir(folder_.path()).entryList({"*.eml"}, QDir::Files, QDir::Name)) {
            const QString message = QString::fromLatin1(ReadFile(QDir(folder_.path()).filePath(name)));
            const QString file = message.section("filename=", 1).section(QRegularExpression("[\r\n;]"), 0, 0);
            files.emplace_back(QString(file).remove('"'),
                               QByteArray::fromBase64(
                                   message.section("filename=", 1).section("\r\n\r\n", 1).section("\r\n--", 0, 0).toLatin1()));
        }
        return files;
    }

private:
    static void UseServer(int port)
    {
        WriteSetting("SYSTEM.NFZMail\\Serwer", 'X', "localhost");
        WriteSetting("SYSTEM.NFZMail\\Port", 'X', port);
        WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "nadawca@example.com");
        SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
        WriteSetting("SYSTEM.NFZMail\\AdresRozl", 'X', "platnik@example.com");
        PayerMail().ResetSettings();
    }

    QTemporaryDir folder_;
    LocalServer server_;
};

/// The export, backup and extra-files folders of the installation, no VPN reminder, and the backup switched off
/// by the station's debug settings unless a test wants one.
class ExportFolders {
public:
    explicit ExportFolders(bool backup = false)
    {
        QDir().mkpath(Export());
        QDir().mkpath(Backup());
        WriteSetting("SYSTEM.NFZExpImp\\SciezkaExp", 'X', Export());
        WriteSetting("SYSTEM.KOPIA\\FOLDER", 'X', Backup());
        WriteSetting("SYSTEM.VPN\\MSG", 'X', "0");
        WriteFile(root_.filePath("tavrel.DBG"), backup ? "" : "[FUNCTIONALITY]\nBackup=N\n");
        AppCtxGeneral().SetDebugIniFile(root_.filePath("tavrel.DBG"));
    }
    ~ExportFolders() { AppCtxGeneral().SetDebugIniFile({}); }

    QString Export() const { return root_.filePath("eksport") + "/"; }
    QString Backup() const { return root_.filePath("kopie"); }
    QStringList Files() const { return QDir(Export()).entryList(QDir::Files, QDir::Name); }
    QStringList Backups() const { return QDir(Backup()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir root_;
};

/// Runs a command line tool on `input` and gives what it writes.
inline QByteArray Tool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60'000) || tool.exitCode() != 0)
        throw Error(program + ": " + QString::fromUtf8(tool.readAllStandardError()));
    return tool.readAllStandardOutput();
}
