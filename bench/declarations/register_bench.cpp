// The register of declarations, and the bulk work on it, over the large clinic's half a million declarations.
#include "bench/support/measure.h"
#include "core/log.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/logic/bulk.h"
#include "declarations/logic/declarations.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/values/clock.h"
#include "support/screens/shell.h"

using namespace TPF_Dekl_FunDod;

namespace {

class Register : public DemoTest {
protected:
    // Typing happens in the untimed step, so the figure covers the Enter key and the search it
    // starts. The criteria are cleared first, or the text of the previous search would still be in
    // the form. The register must already be open, and the row check sees the result of the last
    // run.
    void MeasureSearch(const QString& name, const QString& text)
    {
        const auto type = [&] { shell.Click("Wyczyść").Fill("Nazwisko i imię / PESEL:", text); };
        Measure("declarations: search by " + name, [&] { shell.Press("Enter"); }, {.before = type});
        EXPECT_GT(shell.Grid().RowCount(), 0);
    }

    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Register, OpeningAndSearching)
{
    // An activity of 0 means that no task is open, as before the first run, when there is nothing
    // to close yet.
    const auto leave = [&] {
        if (shell.ActivityId() != 0)
            shell.Click("Zamknij");
    };
    Measure("declarations: open the register and list the active ones", [&] {
        shell.Click("Przegląd deklaracji").Press("Enter");
    }, {.before = leave});
    EXPECT_GT(shell.Grid().RowCount(), 0);

    // The register is still open here: `leave` runs ahead of a timed opening, not after the last
    // one.
    MeasureSearch("one letter", "K");
    MeasureSearch("the last letter", "Ż");
    MeasureSearch("five letters", "Kowal");
    MeasureSearch("PESEL", db::Scalar<QString>("SELECT pesel FROM poz_deklaracja WHERE pesel IS NOT NULL LIMIT 1"));
    // Each press moves on from the row where the previous one stopped, so the runs walk down the
    // list that the PESEL search left.
    Measure("declarations: move down the list", [&] { shell.Grid().Widget().setFocus();
        shell.Press("Down"); });
}

class Bulk : public DemoTest {};

TEST_F(Bulk, WithdrawalOfTenThousand)
{
    // The keys are collected once, outside the timing, and in a fixed order. Fewer than 10,000
    // matching declarations simply make a shorter list, so the figure's name takes its number from
    // the list.
    const std::vector<db::Row> rows = [] {
        std::vector<db::Row> kept;
        for (const db::Row& row : db::Rows(R"(
                 SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja WHERE st_deklar = '0' AND st_exp <> 'A'
                  ORDER BY lid_dekl LIMIT 10000)"))
            kept.push_back(row);
        return kept;
    }();
    std::vector<DeclarationKey> keys;
    for (const db::Row& row : rows)
        keys.push_back({row[0].AsInt(), row[1].AsString()});
    Measure(QString("declarations: bulk withdrawal of %1 declarations").arg(keys.size()), [&] {
        TLog log;
        log.Start();
        // Opened anew in each of the three runs and never committed. Every run needs the same
        // declarations still open to withdrawal, since the total is compared with the full number
        // of keys each time.
        db::Transaction undone;
        const WithdrawalTotals totals = WithdrawInBulk(keys, {.date = Today(), .status = "1"}, log);
        EXPECT_EQ(totals.withdrawn, int(keys.size()));
    }, {.count = 3});
}

TEST_F(Bulk, SchoolYearChange)
{
    // The pupils of the latest school year that the clinic holds: the one that has just ended when the clinic was
    // made, whatever today is.
    const int schoolYear = db::Scalar<int>("SELECT max(rok_szkolny) FROM poz_deklaracja WHERE typ_dekl = 'S'");
    const SchoolYearScope scope{.installation = OwnInstallation(), .year = schoolYear};
    // Counted before the change and used only to label the figure; the check inside the run is
    // that no declaration failed.
    const int pupils = CountSchoolYearDeclarations(scope);
    Measure(QString("declarations: school-year change of %1 pupils").arg(pupils), [&] {
        db::Transaction undone;
        const SchoolYearTotals totals =
            ChangeSchoolYear(scope, {.withdrawnOn = Today(), .signedOn = Today()}, [](const DeclarationKey&, const QString&) {});
        EXPECT_EQ(totals.Failed(), 0);
    }, {.count = 3});
}

} // namespace
