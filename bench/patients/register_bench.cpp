// The registration desk's daily work.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "patients/forms/register/patient_register.h"
#include "patients/package.h"
#include "support/screens/shell.h"

namespace {

class Register : public DemoTest {
protected:
    void MeasureSearch(const QString& name, const QString& field, const QString& text)
    {
        // Clears the form before typing, so that criteria from an earlier search don't narrow this
        // one. Only Enter is in the measured call.
        const auto type = [&] { shell.Click("Wyczyść").Fill(field, text); };
        Measure("patients: search by " + name, [&] { shell.Press("Enter"); }, {.before = type});
        // A search that finds nothing would give a meaningless figure, so at least one row must
        // remain after the last run.
        EXPECT_GT(shell.Grid().RowCount(), 0);
    }

    RunningShell shell{{TPF_Pacjent}, "rejestracja"};
};

TEST_F(Register, Opening)
{
    // Closes the register that the previous run left open; with no activity open there is nothing
    // to close.
    const auto leave = [&] {
        if (shell.ActivityId() != 0)
            shell.Click("Zamknij");
    };
    Measure("patients: open the register", [&] { shell.Click("REJESTRACJA"); }, {.before = leave});
}

TEST_F(Register, Searching)
{
    shell.Click("REJESTRACJA");
    MeasureSearch("one letter", "Nazwisko:", "K");
    MeasureSearch("the last letter", "Nazwisko:", "Ż");
    MeasureSearch("five letters", "Nazwisko:", "Kowal");
    // Reads the number from patient 1, so the search has a match whatever the demo data holds for
    // that patient.
    MeasureSearch("PESEL", "pesel__LIKE", db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1"));
}

TEST_F(Register, Dialog)
{
    // The saves commit the patient's new telephone; the patient comes back as it was at the end.
    const KeptRows patient("pacjent", {"id_pac"}, "id_pac = 1");
    shell.Click("REJESTRACJA");
    // Places the grid on patient 1, the same row that is kept above, before F6 opens the dialog.
    shell.MainForm<TfPacjenciKartoteka>().RefreshAndLocate("id_pac", {1});
    Measure("patients: open and cancel the dialog", [&] {
        ExpectDialog([](FormDriver& dialog) { dialog.Click("Anuluj"); });
        shell.Press("F6");
    });

    // Counts up so that each save carries a changed value: "1", then "2", and so on.
    int telephone = 0;
    Measure("patients: open and save the dialog", [&] {
        ExpectDialog([&](FormDriver& dialog) { dialog.Fill("telefon", QString::number(++telephone)).Press("F9"); });
        shell.Press("F6");
    });
}

} // namespace
