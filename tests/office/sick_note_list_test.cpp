/*
 * Checks the list of sick notes within the running shell and the place of each value on the second
 * edition's paper. Notes go straight into the table with a chosen status, print state and age, so
 * the list's starting filter has something to leave out. Its buttons then change a status, clear
 * the filter and print, and row counts in the table confirm each step. The paper tests skip the
 * shell and prepare the printout from a note's id.
 */
#include "office/package.h"
#include "office/prints/sick_notes/sick_note_printouts.h"
#include "data/settings/setting.h"
#include "records_fixture.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

class SickNoteList : public OfficeRecords {
protected:
    SickNoteList()
    {
        // The number is stored with dashes here, as is the payer's in AddNote.
        db::Execute("UPDATE instytucja SET nip = '111-222-33-44' WHERE id_inst = -1");
        db::Execute(R"sql(UPDATE pacjent SET nr_dowosob = 'ABC123456', nip = NULL, kod_kasa_ch = '07' WHERE id_pac = :0)sql",
                    kPatient);
    }

    static int AddNote(const QString& status, bool printed, int daysAgo = 0)
    {
        // daysAgo moves only the date of issue, while the period stays fixed in April 2024.
        // Without ELSE the CASE gives null, which stands for a note not yet printed.
        return db::Scalar<int>(R"sql(
            INSERT INTO zwol_lekar (id_opi, id_pac, powod_kod_chor, nr_stat_choroby, data_pocz, data_konc, l_dni_zwol,
                                    czy_moze_chodzic, kod_niezd_do_pracy, dt_wyst, uzy_wyst, status, data_wydruku,
                                    wersja_form, nip_platnika)
            VALUES (NULL, :0, 'J06.9', 'J06', DATE '2024-04-08', DATE '2024-04-12', 5, '2', 'A,C',
                    current_date - CAST(:3 AS integer), :1, :2,
                    CASE WHEN CAST(:4 AS boolean) THEN localtimestamp END, '2', '526-000-12-46')
            RETURNING id_zwol_lekar)sql",
                               kPatient, kDoctor, status, daysAgo, printed);
    }

    FakePrinters printers;
};

TEST_F(SickNoteList, StartsWithTodaysNotesStillToWriteOutAndPrint)
{
    // Only the first note passes the starting filter. The others fail it by status, by print time
    // and by date of issue, one reason each.
    AddNote("G", false);
    AddNote("W", false);
    AddNote("G", true);
    AddNote("G", false, 3);
    user.reset();
    RunningShell shell{{TPF_Gabinet}, "lekarz1"};
    shell.Start(3028);
    EXPECT_EQ(shell.Grid().RowCount(), 1);

    ExpectMessage("Czy na pewno zmienić status zwolnienia?", Answer::Yes);
    shell.Click("Wypisano");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM zwol_lekar WHERE status = 'W'"), 2);
    // The changed note now has status W, so it drops out of the list at once, though its row
    // remains.
    EXPECT_EQ(shell.Grid().RowCount(), 0);

    shell.Click("Wyczyść");
    EXPECT_EQ(shell.Grid().RowCount(), 4);
    shell.Click("Drukuj dla zakładu");
    ASSERT_EQ(printers.jobs.size(), 1u);
    // Three of the four notes had no print time. Two are left, so the print marked exactly one.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM zwol_lekar WHERE data_wydruku IS NULL"), 2);
}

namespace {

/// Whether a text that starts with `text` stands in the box whose top left corner is (x, y) on the paper.
bool PrintedAt(const report::Printout& paper, const QString& text, double x, double y)
{
    // The tolerance is about the width of one character box across and half of that down, so a
    // text one row off does not pass. A longer text counts if it begins with the one sought.
    for (const PlacedText& line : FindAll(paper, text))
        if (line.text.startsWith(text) && std::abs(line.x - x) < 5.3 && std::abs(line.y - y) < 2.5)
            return true;
    return false;
}

} // namespace

TEST_F(SickNoteList, TheSecondEditionPutsEachValueIntoItsBoxesMovedByTheOffsets)
{
    const int note = AddNote("G", false);
    // L moves the print to the right and T down, so L=5 and T=-3 shift it 5 to the right and 3 up.
    // It must be written before Prepare reads it.
    WriteSetting("ORGANIZACJA.ZWOLNIENIE_WYMIARY", u'X', "L=5^T=-3");
    const report::Printout paper = TrZwolnienieV2(false, note).Prepare();
    const report::Printout employer = TrZwolnienieV2(true, note).Prepare();
    // The left margin is 15 + 5 and the top one 32 - 3.
    EXPECT_TRUE(PrintedAt(paper, "0", 20 + 0.0, 29 + 60.6)) << TextOf(paper);
    EXPECT_TRUE(PrintedAt(paper, "A", 20 + 145.0, 29 + 60.6));
    EXPECT_TRUE(PrintedAt(paper, "A C", 20 + 145.0, 29 + 60.6)) << "A,C prints as A C";
    EXPECT_TRUE(PrintedAt(paper, "J", 20 + 12.4, 29 + 69.3));
    EXPECT_TRUE(PrintedAt(paper, "5", 20 + 0.0, 29 + 78.6));
    // The same spot holds the "J" on the other print, so its absence here comes from the
    // employer's flag and not from a wrong place.
    EXPECT_FALSE(PrintedAt(employer, "J", 20 + 12.4, 29 + 69.3)) << "no statistical number for the employer";
    EXPECT_TRUE(PrintedAt(employer, "A", 20 + 145.0, 29 + 60.6));
    EXPECT_TRUE(LayoutFaults(paper).isEmpty()) << LayoutFaults(paper).join("; ").toStdString();
}
