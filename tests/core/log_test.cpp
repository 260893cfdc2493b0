/*
 * Checks which lines a log keeps, how an error stops it, and how a report reaches a file or a
 * pane. Each log test sets up its own TLog through plain fields and callbacks, then compares what
 * was kept with what was passed on. The folder test does the same for missing paths, where the
 * message is announced before the call that shows it.
 */
#include "core/file_utils.h"
#include "core/log.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <QFile>

namespace {

QString Content(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(Log, PutsPrefixTimeAndIndentInThatOrder)
{
    const FixedClock clock(QDateTime({2024, 5, 6}, {7, 8, 9}));
    TLog log;
    log.prefix = "> ";
    log.showTimestamp = true;
    QString seen;
    log.onLogEvent = [&](const QString& line) { seen = line; };

    log.Start();
    log.Indent();
    log.Warning("uwaga");

    EXPECT_EQ(log.Lines(), QStringList{"> [2024-05-06 07:08:09]   Ostrzeżenie: uwaga"});
    // The callback gets the indented message alone; the prefix and the time go only into the kept
    // line.
    EXPECT_EQ(seen, "  Ostrzeżenie: uwaga");
    EXPECT_TRUE(log.HasWarnings() && log.Running());
}

TEST(Log, AnErrorEndsTheRunUntilItIsResumed)
{
    TLog log;
    log.abortOnError = true;
    log.positionOverload = 2;
    int overloads = 0;
    log.onPositionOverload = [&] { ++overloads; };
    log.Start();
    for (int step = 0; step < 5; ++step)
        log.Step();
    // With a threshold of 2, five steps fill it twice and leave one over, hence two calls.
    EXPECT_EQ(overloads, 2);

    ExpectMessage("Błąd: brak pliku");
    EXPECT_THROW(log.Error("brak pliku"), Abort);
    EXPECT_TRUE(log.HasErrors() && !log.Running());
    // Resume clears the error but keeps the entries; it takes Start to empty them.
    log.Resume();
    EXPECT_TRUE(!log.HasErrors() && log.Running() && log.HasEntries());
    log.Start();
    EXPECT_FALSE(log.HasEntries());
}

TEST(Log, AShownReportReplacesItsFileAndAHiddenOneAddsToIt)
{
    const QString path = ScratchFolder() + "/raport";
    TLog log;
    log.Info("a");
    log.SaveReport(path);
    log.SaveReport(path);
    EXPECT_EQ(Content(path), "a\r\na\r\n");

    ReportPane view;
    log.SetLogComponent(&view);
    log.Start();
    log.Warning("{x}");
    ChooseFile(path);
    log.SaveReport();
    EXPECT_EQ(view.toPlainText(), "Ostrzeżenie: {x}");
    EXPECT_TRUE(Content(path).startsWith("{\\rtf1"));
    // Letters outside ASCII and braces are written as decimal code points: ż is U+017C, which is
    // 380. A raw brace would open or close an RTF group.
    EXPECT_THAT(Content(path), HasText(R"(\cf2 Ostrze\u380?enie: \u123?x\u125?\par)"));
    EXPECT_THROW(log.SaveReport(path + "/nowhere"), Error);
}

TEST(Folders, AMissingFolderOrFileIsNamed)
{
    EXPECT_EQ(CheckFolder(ScratchFolder(), "eksportu"), "");
    EXPECT_EQ(CheckFolder(" ", "eksportu"), "Nie określono folderu eksportu");
    EXPECT_THAT(CheckFolder(ScratchFolder() + "/brak", "eksportu"), HasText("/brak) nie istnieje"));

    ExpectMessage("Nie znaleziono pliku");
    EXPECT_FALSE(ShellOpenFile(ScratchFolder() + "/brak.pdf"));
    EXPECT_TRUE(OpenedUrls().empty());
}
