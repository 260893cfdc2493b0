/*
 * Tests the logon window and the SQL monitor, above all that passwords stay out of the log and out
 * of the settings files. Logon attempts run through a fixture that offers one broken and one
 * working database. The monitor tests execute statements and compare the text its window has
 * gathered, or check that a statement is held until released.
 */
#include "platform/postgres/connection.h"
#include "shell/windows/logon_window.h"
#include "shell/windows/sql_monitor.h"
#include "support/expectations.h"
#include "support/screens/gallery.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace {

constexpr const char* kFailed = "Zalogowanie do systemu Tavrel nie powiodło się.\rPowód:\r";

class Logon : public DemoTest {
protected:
    // The broken entry names an empty-handed folder as its host; PostgreSQL's client takes a path
    // for a socket directory, so connecting fails without any network. The result is empty when
    // the user gives up.
    std::unique_ptr<TAppCtxSession> Execute(std::function<void(FormDriver&)> work)
    {
        ExpectDialog(std::move(work));
        return TfLogowanie({{"ZEPSUTA", {.host = ScratchFolder()}}, {"PRZYCHODNIA", database.Settings()}}).Execute();
    }
};

// Relies on the monitor having a text field among its children; a null result is not handled.
QString LogOf(const TSQLMonitorImpl& monitor)
{
    return monitor.findChild<QPlainTextEdit*>()->toPlainText();
}

// Joins every readable file below the user's configuration folder, so a leaked password is found
// whichever file it landed in.
QString UsersFiles()
{
    QString all;
    QDirIterator files(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        if (QFile file(files.next()); file.open(QIODevice::ReadOnly))
            all += file.readAll();
    return all;
}

} // namespace

TEST_F(Logon, TheWindowStaysUntilThePasswordIsRightAndRemembersAllButThat)
{
    // The user is prepared before the monitor exists, so the statement that sets the password
    // cannot appear in its log. The doubled quote in the SQL literal stands for the single one
    // typed later.
    database.AtAnotherStation([] {
        db::Execute("SELECT setup.add_user('z_haslem', 'Nowak', 'Jan', '{LEKARZ}')");
        db::Execute("SELECT setup.set_password('z_haslem', 'taj;ne''1')");
        db::Execute("GRANT password_required TO z_haslem");
    });
    TSQLMonitorImpl monitor;
    monitor.ShowWindow();

    // One window takes three attempts: a broken database, a wrong password and the right one. The
    // last is typed without choosing a field, so the focus must be back on the password and the
    // old text replaced.
    EXPECT_TRUE(Execute([](FormDriver& logon) {
        ExpectMessage(kFailed);
        logon.Fill("Baza danych", "ZEPSUTA").Fill("Użytkownik", "z_haslem").Click("Zaloguj");
        ExpectMessage(kFailed + QString("Nieprawidłowa nazwa użytkownika lub hasło."));
        logon.Fill("Baza danych", "PRZYCHODNIA").Fill("Hasło", "inne").Click("Zaloguj");
        logon.Type("taj;ne'1").Press("Enter");
    }));
    EXPECT_THAT(LogOf(monitor), HasText("'WEJSCIE'"));
    EXPECT_THAT(UsersFiles(), HasText("z_haslem"));
    // Only the part before the quote is searched for, since escaping could change the quote and
    // hide a leak.
    EXPECT_FALSE((LogOf(monitor) + UsersFiles()).contains("taj;ne"));

    EXPECT_FALSE(Execute([](FormDriver& logon) {
        EXPECT_EQ(logon.Read("Użytkownik"), "z_haslem");
        EXPECT_EQ(logon.Read("Baza danych"), "PRZYCHODNIA");
        EXPECT_TRUE(logon.HasFocus("Hasło"));
        logon.Press("Esc");
    }));
}

using SqlMonitor = EmptyDatabaseTest;

TEST_F(SqlMonitor, OpensOnItsKeysAndHidesSecrets)
{
    TSQLMonitorImpl monitor;
    // Runs before the monitor is opened; comparing the whole log below proves that it was not
    // recorded.
    db::Execute("SELECT 'unseen'");
    QWidget other;
    // The keys are pressed in an unrelated widget, so the shortcut must work outside the monitor's
    // own window.
    FormDriver(other).Press("Ctrl+Shift+Alt+F1");
    // Parameters are shown in place, but the ':0' inside quotes is plain text and stays. A null
    // becomes NULL, and the secret appears as '***'.
    db::Execute("SELECT :0::int, :1::text, ':0', :2::text, :3::text", 5, "abc", Variant::Null(), db::Secret{"x"});
    EXPECT_EQ(LogOf(monitor).trimmed(), "SELECT 5::int, 'abc'::text, ':0', NULL::text, '***'::text");
}

TEST_F(SqlMonitor, ShowsWorkRunAheadWhenItsWindowComesToItWithoutHoldingIt)
{
    TSQLMonitorImpl monitor;
    monitor.ShowWindow();
    monitor.findChild<QCheckBox*>()->setChecked(true);
    db::Ahead ahead = db::DefaultConnection().RunAhead([] { db::Execute("SELECT 'ahead'"); });
    ahead.Wait();
    // The work is finished but its log entry has not arrived yet; it comes only when this thread
    // processes its events.
    EXPECT_FALSE(LogOf(monitor).contains("ahead"));
    QCoreApplication::processEvents();
    EXPECT_THAT(LogOf(monitor), HasText("SELECT 'ahead'"));
    monitor.findChild<QCheckBox*>()->setChecked(false);
}

TEST_F(SqlMonitor, InStepModeAStatementWaitsToBeReleased)
{
    TSQLMonitorImpl monitor;
    FormDriver driver(monitor);
    driver.Tick("Tryb krokowy");
    bool released = false;
    ExpectDialog([&](FormDriver& held) {
        // Set only from the dialog that holds the statement, so it proves that Execute really
        // stopped there. Without the click on the next step, the statement would go on waiting.
        released = true;
        held.Click("Następny krok").Widget().hide();
    });
    db::Execute("SELECT 1");
    EXPECT_TRUE(released);
}
