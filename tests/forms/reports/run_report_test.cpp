/*
 * Saves the text of a run's report to a file and checks the questions, messages and notes on the
 * way. A saving by hand asks for the file and reports in message boxes. An automatic one gets its
 * path beforehand and reports only through the note callback. The helpers read and write files
 * directly, so the results don't depend on the code under test.
 */
#include "forms/reports/run_report.h"

#include "support/expectations.h"
#include "support/messages.h"

#include <QFile>

namespace {

QString Content(const QString& path)
{
    // Opened without the text flag, so "\r\n" comes back unchanged and the line ends are really
    // compared.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

} // namespace

// Each window words the question as its own screens do, and a No keeps the file that was there.
TEST(RunReport, AnExistingFileIsReplacedOnlyAfterTheWindowsOwnQuestion)
{
    const QString path = ScratchFolder() + "/raport.txt";
    for (const char* question : {kReplaceReportQuestion, kReplaceSheetReportQuestion}) {
        // The second question starts from the old content again, as the first round ended with the
        // file replaced.
        Write(path, "stary");
        ChooseFile(path);
        ExpectMessage(question, Answer::No);
        SaveRunReport({.text = "nowy", .replaceQuestion = question});
        EXPECT_EQ(Content(path), "stary");

        ChooseFile(path);
        ExpectMessage(question, Answer::Yes);
        ExpectMessage("Zapis raportu zakończony pomyślnie.");
        SaveRunReport({.text = "Łódź\r\nkoniec", .replaceQuestion = question});
        EXPECT_EQ(Content(path), "Łódź\r\nkoniec");
    }
    EXPECT_EQ(ShownMessages()[0].caption, "Zapisz raport");
    EXPECT_EQ(ShownMessages()[0].defaultButton, 1);
}

TEST(RunReport, AnAutomaticSavingTellsTheRunsReportAndAFailureIsShownAsTheWindowAsks)
{
    QStringList notes;
    const auto note = [&](const QString& line) { notes << line; };
    const QString path = ScratchFolder() + "/auto.csv";
    SaveRunReport(
        {.file = path, .text = "a", .automatic = true, .savedTo = "Raport z importu zapisano do pliku", .note = note});
    // The folder "brak" does not exist, so the file cannot be created. The failure becomes the
    // second note, and no message box interrupts the run.
    SaveRunReport({.file = ScratchFolder() + "/brak/auto.csv",
                   .text = "a",
                   .automatic = true,
                   .savedTo = "Raport z importu zapisano do pliku",
                   .note = note});
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[0].endsWith(" Raport z importu zapisano do pliku \"" + path + "\".")) << notes[0];
    EXPECT_THAT(notes[1], HasText("podczas automatycznego zapisu raportu"));
    EXPECT_TRUE(ShownMessages().empty());

    ChooseFile(ScratchFolder() + "/brak/raport.txt");
    ExpectMessage("Nie udało się utworzyć podanego pliku. Proszę podać inną nazwę pliku\\ścieżki.");
    // The same failure in a saving by hand is shown to the user, and this flag gives the message
    // the error icon.
    SaveRunReport({.text = "a", .failureIsError = true});
    EXPECT_EQ(ShownMessages().back().icon, Message::Icon::Error);
}
