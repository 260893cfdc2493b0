/*
 * Drives the preview window as a user would and checks what reaches the fake printers or the disk.
 * Show() puts the reports into a window, runs the test's steps inside it and closes it, after
 * which the test compares the recorded jobs. PrintAll() and Limit() deal with the range dialog
 * that stands between the print button and the printer. The sample reports print their own name
 * and page number, so the text of a job tells exactly which pages were sent.
 */
#include "forms/reports/preview_window.h"

#include "data/settings/setting.h"
#include "platform/files/files.h"
#include "platform/report/export.h"
#include "sample_reports.h"
#include "support/screens/printouts.h"

#include <gmock/gmock.h>

namespace {

using namespace report;
using testing::ElementsAre;

class Preview : public DemoTest {
protected:
    void Show(const std::vector<TqrRapBaseClear*>& reports, std::function<void(FormDriver&)> work)
    {
        TfBryRapPreview window;
        for (TqrRapBaseClear* report : reports)
            window.AddReport(*report);
        // ShowModal() returns only when the window is closed, so the steps are registered first,
        // and the closing click comes after the test's own work.
        ExpectDialog([&](FormDriver& preview) {
            work(preview);
            preview.Click("Zamknij");
        });
        window.ShowModal();
    }

    // Accepts the range dialog as it opens, without limits. The dialog is announced before the
    // click because the click opens it.
    static void PrintAll(FormDriver& preview)
    {
        ExpectDialog([](FormDriver& range) { range.Click("Drukuj"); });
        preview.Click("Drukuj");
    }

    static void Limit(FormDriver& range, const QString& group, const QString& first, const QString& last)
    {
        // "Od" is chosen within the named group first, since both groups have a choice of that
        // name. The values are typed as they are, so tests can enter invalid ones.
        range.In(group).Click("Od");
        range.Fill(group + " od", first).Fill(group + " do", last);
    }

    // Gives one string per print job, and each report makes a job of its own. The pages of a job
    // are joined by spaces, as in "B-2 B-3".
    std::vector<std::string> Printed() const
    {
        std::vector<std::string> texts;
        for (const PrintJob& job : printers.jobs)
            texts.push_back(TextOf(job.printout));
        return texts;
    }

    FakePrinters printers;
    NumberedPages a{"A", 3}, b{"B", 3}, c{"C", 2};
};

TEST_F(Preview, TurnsPagesAndPrintsWhatWasShown)
{
    a.copies = 2;
    Show({&a}, [](FormDriver& preview) {
        // With a single report there is nothing to choose between, so the report number is locked.
        EXPECT_FALSE(preview.IsEditable("Raporty:"));
        EXPECT_FALSE(preview.CanClick("Poprzednia"));
        EXPECT_TRUE(preview.Click("Następna").Shows("2 / 3"));
        EXPECT_TRUE(preview.Fill("Powiększ", "200").Shows("2 / 3"));
        EXPECT_TRUE(preview.Click("Ostatnia").Shows("3 / 3"));
        EXPECT_TRUE(preview.Fill("Powiększ", "25").Click("Poprzednia").Shows("2 / 3"));
        PrintAll(preview);
    });
    EXPECT_THAT(Printed(), ElementsAre("A-1 A-2 A-3"));
    EXPECT_EQ(printers.jobs.at(0).settings.copies, 2);
    // Turning pages, zooming and printing all reuse the first layout; a second build could print
    // something other than what was shown.
    EXPECT_EQ(a.builds, 1);
}

TEST_F(Preview, PrintsARangeOfPagesAndReports)
{
    Show({&a, &b, &c}, [](FormDriver& preview) {
        EXPECT_TRUE(preview.Fill("Raporty:", "3").Shows("1 / 2"));
        ExpectDialog([](FormDriver& range) {
            // Pages 3 to 2 are in the wrong order, and reports 0 to 4 fall outside 1 to 3 at both
            // ends. One click thus gives three messages, and the dialog stays open for correction.
            Limit(range, "Strony", "3", "2");
            Limit(range, "Raporty", "0", "4");
            ExpectMessage("OD nie może być większa");
            ExpectMessage("OD powinna być większa od zera");
            ExpectMessage("mniejsza lub równa od 3");
            EXPECT_TRUE(range.Click("Drukuj").IsOpen());

            // A last page beyond the end is allowed: pages 2 to 9 give B-2 and B-3 from the second
            // report, and only C-2 from the third, which has two pages.
            Limit(range, "Strony", "2", "9");
            Limit(range, "Raporty", "2", "3");
            range.Click("Drukuj");
        });
        preview.Click("Drukuj");
    });
    EXPECT_THAT(Printed(), ElementsAre("B-2 B-3", "C-2"));
    // The job is named after the report's place in the window, 3, not its place among the printed
    // jobs, 2.
    EXPECT_EQ(printers.Last().title, "Raport_3");
}

TEST_F(Preview, AllMeansAllWhateverWasTypedBefore)
{
    Show({&a, &c}, [](FormDriver& preview) {
        ExpectDialog([](FormDriver& range) {
            // These limits would be refused, but choosing "Wszystkie" afterwards takes them out of
            // the check.
            Limit(range, "Raporty", "0", "7");
            range.In("Raporty").Click("Wszystkie");
            Limit(range, "Strony", "1", "1");
            range.Click("Drukuj");
        });
        preview.Click("Drukuj");
    });
    EXPECT_THAT(Printed(), ElementsAre("A-1", "C-1"));
}

TEST_F(Preview, AMissingPrinterIsRefusedUntilAnotherIsChosen)
{
    WriteSetting("SYSTEM.DRUKARKA\\RAPORTY", u'X', "Usunięta");
    Show({&a}, [&](FormDriver& preview) {
        // No range dialog is announced here, because the missing printer is reported before one
        // would open.
        ExpectMessage("Drukarka: Usunięta nie została znaleziona w systemie.");
        preview.Click("Drukuj");

        ExpectDialog([](FormDriver& settings) {
            settings.Fill("Drukarka:", "Recepty").Fill("Podajnik:", "Ręczny").Fill("Dupleks:", "Jednostronnie");
            settings.Click("OK");
        });
        preview.Click("Ustawienia wydruku").Fill("Kopie:", "3");
        // One job succeeds and the next fails with "Brak papieru.", so the second PrintAll() shows
        // the message and a single job is recorded.
        printers.FailAfter(1);
        PrintAll(preview);
        ExpectMessage("Brak papieru.");
        PrintAll(preview);
    });
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].settings, (PrinterSettings{"Recepty", 4, Duplex::Simplex, 3}));
    // The choice made in the preview applies to its own printing and leaves the report's settings
    // as they were.
    EXPECT_EQ(a.GetPrinterSettings().printer, "Usunięta");
}

TEST_F(Preview, SavesInTheFormatOfTheChosenFilter)
{
    // The filter decides the format, not the typed extension: "/b.txt" under filter 0 is still a
    // PDF. An extension is added only where none was typed.
    const struct {
        const char* typed;
        int filter;
        const char* saved;
        const char* begins;
    } cases[] = {{"/a", 0, "/a.pdf", "%PDF"},
                 {"/b.txt", 0, "/b.txt", "%PDF"},
                 {"/c", 1, "/c.html", "<!DOCTYPE html>"},
                 {"/d", 2, "/d.txt", "A-1"}};
    Show({&a}, [&](FormDriver& preview) {
        for (const auto& [typed, filter, saved, begins] : cases) {
            ChooseFile(ScratchFolder() + typed, filter);
            ExpectMessage("Zakończono export do pliku\r\n" + ScratchFolder() + saved);
            preview.Click("Zapisz");
            EXPECT_TRUE(ReadFile(ScratchFolder() + saved).trimmed().startsWith(begins)) << saved;
        }
        ChooseFile(ScratchFolder() + "/missing/e.pdf");
        ExpectMessage("Nie można zapisać pliku");
        preview.Click("Zapisz");
    });
}

} // namespace
