/*
 * Sets up the program and serves its sessions. The constructor prepares what the windows rely on:
 * name, theme, error reporter and dictionary windows. Run then reads the options, finds the
 * databases and alternates between the logon window and the main window until one of them ends the
 * loop.
 */
#include "app/tavrel.h"

#include "app/packages.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "dictionaries/windows.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"
#include "shell/windows/logo.h"
#include "shell/windows/logon_window.h"
#include "shell/windows/mother_form.h"
#include "shell/windows/sql_monitor.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {

// An address from the command line replaces the file altogether. Without one, a file that yields
// no entries is an error, as the logon would have nothing to offer.
std::vector<DatabaseEntry> OfferedDatabases(const QString& address)
{
    if (!address.isEmpty())
        return {ParseDatabaseAddress(address)};
    const QString file = QApplication::applicationDirPath() + "/dbxconnections.ini";
    std::vector<DatabaseEntry> entries = ReadConnectionsFile(file);
    if (entries.empty())
        throw Error(Format("Nie wskazano bazy danych. Opisz ją w pliku %s albo uruchom program z opcją --db.", file));
    return entries;
}

} // namespace

TdmTavrel::TdmTavrel() : program_(AllPackages())
{
    // Name and version are set before Run processes the command line, since Qt prints them for
    // --version.
    QApplication::setApplicationName(AppCtxGeneral().GetAppTitle());
    QApplication::setApplicationVersion(AppCtxGeneral().GetAppVersion());
    theme::Apply();
    QApplication::setWindowIcon(ProgramIcon());
    SetErrorReporter([](const std::exception& error) { TMessageBox::Error(ErrorText(error)); });
    AppCtxGeneral().SetDebugIniFile(QApplication::applicationFilePath() + ".DBG");
    InstallDictionaryWindows();
}

void TdmTavrel::Run()
{
    const QCommandLineOption database("db",
                                      "Baza danych, zamiast wymienionych w dbxconnections.ini. Serwer zapasowy "
                                      "wymienia się po przecinku; program łączy się z tym, który przyjmuje zmiany.",
                                      "SERWER:PORT[,SERWER:PORT]/NAZWA");
    const QCommandLineOption user("user", "Użytkownik proponowany w oknie logowania.", "NAZWA");
    QCommandLineParser options;
    options.addOptions({database, user});
    options.addHelpOption();
    options.addVersionOption();
    // Qt ends the process here itself for --help, --version or an unknown option, so nothing below
    // runs then.
    options.process(*qApp);

    const std::vector<DatabaseEntry> databases = OfferedDatabases(options.value(database));
    TSQLMonitorImpl monitor;
    QString proposedUser = options.value(user);
    // A logon that gives no session ends the loop, and so does a main window left with Exit; any
    // other ending leads back to the logon. The exchange empties proposedUser, so the name from
    // the command line is proposed only the first time.
    while (const auto session = TfLogowanie(databases, std::exchange(proposedUser, {})).Execute())
        if (TfMotherForm(program_).Execute() == TfMotherForm::Ending::Exit)
            break;
}
