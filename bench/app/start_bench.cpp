/*
 * Times the two waits at the start of a session: a separate program process until its log shows a
 * window being painted, and a shell built inside this process. Both use the test's database, and
 * what a previous run left is cleared by the `before` step.
 */
#include "app/packages.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "support/screens/shell.h"

#include <QCoreApplication>
#include <QProcess>

using Start = DemoTest;

TEST_F(Start, ProcessToLogonWindow)
{
    QProcess program;
    program.setProgram(QCoreApplication::applicationDirPath() + "/tavrel");
    program.setArguments({"--db", database.Address()});
    program.setReadChannel(QProcess::StandardError);
    // Qt then tells when it puts a window on the screen.
    qputenv("QT_LOGGING_RULES", "qt.widgets.painting=true");
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    const auto stop = [&] {
        program.kill();
        program.waitForFinished();
    };
    const auto start = [&] {
        program.start();
        // The chunks gather in one buffer, so the word is found even when two reads split it. A
        // silent program fails the assertion once Qt's default wait runs out.
        for (QByteArray log; !log.contains("Flushing"); log += program.readAll())
            ASSERT_TRUE(program.waitForReadyRead()) << log.toStdString();
    };
    Measure("start: process to logon window (limit 300 ms)", start, {.before = stop});
    stop();
}

TEST_F(Start, LogonToStartPage)
{
    std::optional<RunningShell> shell;
    Measure("start: logon to start page (limit 200 ms)", [&] { shell.emplace(AllPackages()); },
            {.before = [&] { shell.reset(); }});
    ReportFigure("start: resident at the start page (limit 120)", ResidentMegabytes(), "MB");
}
