// The connection is lost before each statement in turn of the month's bulk work: marking the month, closing its report
// and reading the payer's answer on the services. The database then holds all of the work or none of it (the answer
// whole units only), the caller hears of it, and doing it again ends as one clean run would.
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "payer_import/logic/import_formats.h"
#include "platform/files/files.h"
#include "platform/values/clock.h"
#include "settlement/logic/reports/month_marking.h"
#include "settlement/logic/reports/monthly_report.h"
#include "support/contract_2010.h"
#include "support/database.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

/// Contract U1 of 2010: plan position P1 with 10 units at 10,00 in every month, and one visit to hang positions on.
class MonthCuts : public DatabaseTest {
protected:
    MonthCuts()
    {
        AppCtxGeneral().SetWorkYear(2010);
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "123");
        AddContractU1Of2010();
        db::Execute("INSERT INTO pacjent (nazwisko, imiona, pesel) VALUES ('Kowalczyk', 'Anna', '80010112345')");
        // max(id_pac) stands for the patient inserted just above, who has the highest number.
        visit = db::Scalar<int>(
            "INSERT INTO opieka (id_pac, dt_od) SELECT max(id_pac), '2010-03-05 10:00' FROM pacjent RETURNING id_opi");
    }

    /// A position of P1 served in `month` worth `quantity` units, in the state `status`, marked into `markedInto`.
    int Add(int month, const QString& status, int markedInto, double quantity = 1) const
    {
        // A markedInto of 0 leaves the position unmarked: status_potw is '0' and both rok_rozl and
        // miesiac_rozl are null. Add(3, "P", 3) gives '1', 2010 and 3, with both dates on 5 March
        // 2010. Each use of a value has its own placeholder, hence the repeated arguments.
        return db::Scalar<int>(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik, kod_jedn,
                                        krotnosc, waga_efekt, umowa_cena, status_potw, status_rozl, rok_rozl,
                                        miesiac_rozl, nr_generacji, data_od, data_do)
            VALUES (:0, 2010, 'U1', :1, 'P1', '02.1100.001.02', 1, '5.01.00.0000121', :2, 1, 10, :3,
                    CASE WHEN :4 > 0 THEN '1' ELSE '0' END, CASE WHEN :5 > 0 THEN 2010 END, nullif(:6, 0), 1,
                    make_date(2010, :7, 5), make_date(2010, :8, 5))
            RETURNING id_rozliczenia)",
                               visit, month, quantity, status, markedInto, markedInto, markedInto, month, month);
    }

    static QString Positions()
    {
        // The numbers serve for the order but are not shown. Each reset inserts the positions anew
        // under other numbers, and two runs could otherwise never compare equal.
        return RowsText(R"(SELECT status_rozl, rok_rozl, miesiac_rozl, nr_korekty FROM ps_rozliczenia
                            ORDER BY id_rozliczenia)");
    }

    /// Runs `work` once whole, then once cut before each of its statements from the state that `reset` makes. A cut
    /// run leaves the state before or the state after, tells its caller (`work` answers false or raises), and a run
    /// after it ends in the state after.
    void CutEveryStatement(const std::function<void()>& reset, const std::function<bool()>& work,
                           const std::function<QString()>& state)
    {
        reset();
        const QString before = state();
        int statements = 0;
        {
            StatementCounter counter;
            ASSERT_TRUE(work());
            // Taken before state() runs, so that its query is not among the statements to be cut.
            statements = counter.Count();
        }
        const QString after = state();
        ASSERT_NE(before, after);
        // At least two statements are needed for a cut to fall inside the work; with one there
        // would be no halfway state to look for.
        ASSERT_GT(statements, 1);
        for (int statement = 1; statement <= statements; ++statement) {
            SCOPED_TRACE(statement);
            reset();
            bool done = false, told = false;
            {
                const CutBeforeStatement cut(statement);
                try {
                    done = work();
                } catch (const std::exception&) {
                    told = true;
                }
            }
            // Read once the cut's block has ended, so this query is not part of the cut run.
            const QString now = state();
            EXPECT_TRUE(now == before || now == after) << now;
            EXPECT_TRUE(done || told) << "nobody heard that the work stopped";
            // No reset comes before the repeat: it has to cope with what the cut run left, even
            // when that is already the finished state. A run that answered true is not repeated
            // and must have reached the final state alone.
            if (!done) {
                EXPECT_TRUE(work());
            }
            EXPECT_EQ(state(), after);
        }
    }

    // Noon on 15 June 2011 lies after every month these tests work on, the latest being March
    // 2011, and keeps the results independent of the day they run.
    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    int visit = 0;
};

TEST_F(MonthCuts, MarkingAMonthIsWholeOrAbsent)
{
    std::vector<int> positions;
    const auto reset = [&] {
        db::Execute("DELETE FROM ps_rozliczenia");
        // The "Z" positions ask for 6 + 5 + 3 = 14 units where the plan has 10 for the month, with
        // one more unit in "P", so the marking has to choose and cannot simply take everything.
        positions = {Add(1, "Z", 0, 6), Add(1, "Z", 0, 5), Add(1, "Z", 0, 3), Add(1, "P", 0, 1)};
    };
    CutEveryStatement(
        reset,
        [] {
            // A plan position that fails ends the run in its outcome, which is how the window hears of it.
            const report_marking::Outcome outcome = report_marking::MarkMonth(2010, "U1", 1, {});
            // Raised as an exception because CutEveryStatement takes that as the caller having
            // been told.
            if (outcome.failure)
                throw Error(outcome.failure->text);
            return outcome.plans.size() == 1;
        },
        Positions);
}

TEST_F(MonthCuts, ClosingAReportIsWholeOrAbsent)
{
    const auto reset = [this] {
        db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_sprawozdania");
        // The report starts open, with status 'N', and the four positions below are already marked
        // into March in three different states.
        db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw) "
                    "VALUES (2010, 'U1', 3, 0, 'N')");
        Add(3, "P", 3);
        Add(3, "P", 3);
        Add(3, "Z", 3);
        Add(3, "B", 3);
    };
    const auto close = [] {
        TRNSprawozdanieImpl report;
        report.SetUmowa("U1", 0, 3);
        bool failed = false;
        const bool closed = report.Potwierdzenie([&](const TRNSprawozdanie::ClosingEvent& event) {
            failed = failed || event.kind == TRNSprawozdanie::ClosingEvent::Kind::Error;
        });
        // Checked in the cut runs too: the report must not claim to be closed after it has sent an
        // error event.
        EXPECT_FALSE(closed && failed);
        return closed;
    };
    // The report's own row joins the positions, so positions changed without the report, or the
    // reverse, count as a partial result. Of data_potw only its presence is compared.
    CutEveryStatement(reset, close, [] {
        return Positions() + " / " + RowsText("SELECT status_potw, data_potw IS NULL FROM ps_sprawozdania");
    });
}

TEST_F(MonthCuts, TheAnswerOnTheServicesLeavesWholeEpisodes)
{
    SetPayerInstallation();
    // Replaces the year 2010 set by the fixture, since the contract, visits and message of this
    // test belong to 2011.
    AppCtxGeneral().SetWorkYear(2011);
    db::Execute(R"(
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_podpisania, data_od, data_do)
        VALUES (2011, '07/1/11', '02', '2010-12-20', '2011-01-01', '2011-12-31');
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                  umowa_liczba, umowa_cena, schemat_rozl, okres_rozl)
        VALUES (2011, '07/1/11', 'P1', '02.1100.001.02', 1, 3, 15, 10, 10, 'PLNR', 'R'))");
    QString episodes;
    // Three episodes let a cut fall between two of them, so that some are confirmed and others are
    // not.
    for (const char* set : {"Z1", "Z2", "Z3"}) {
        const int exported = db::Scalar<int>(R"(
            INSERT INTO opieka (id_pac, dt_od, id_swiadczenia_ps, nr_inst_rum)
            SELECT max(id_pac), '2011-03-05 10:00', :0, 'INST1' FROM pacjent RETURNING id_opi)",
                                             set);
        // An UPDATE creates no row: opieka_eksport must already have one for the new visit, or the
        // JOIN in episodesState would drop the episode.
        db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1, status_eksp = 'E' WHERE id_opi = :0", exported);
        const int position = db::Scalar<int>(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik,
                                        krotnosc, waga_efekt, umowa_cena, status_potw, nr_wersji, nr_inst_rum)
            VALUES (:0, 2011, '07/1/11', 3, 'P1', '02.1100.001.02', 1, 1, 1, 10, 'N', 1, 'INST1')
            RETURNING id_rozliczenia)",
                                             exported);
        // Each %2 is replaced by the position's number, in id-swiad as well as id-poz-rozlicz. The
        // message thus points at rows that really exist in this database.
        episodes +=
            QString(
                R"(<potw-zest-swiad id-zest-swiad="%1" nr-wersji="1" stat-imp-d-med="0" stat-wal-d-med="1" stat-imp-d-rozl="0">
<potw-swiadcz id-swiad="%2"><potw-pozycji-rozl id-poz-rozlicz="%2" nr-wersji-pr="1" stat-imp-d-poz-rozl="0" stat-wal-d-poz-rozl="1" stat-wer-d-med="1"/></potw-swiadcz>
</potw-zest-swiad>
)")
                .arg(set)
                .arg(position);
    }
    const QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("p_swi.xml");
    WriteFile(file, QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat xmlns="http://www.nfz.gov.pl/xml/komunikat" xmlns:nfz="http://www.nfz.gov.pl/xml/wersja" typ="P_SWI"
 wersja="6" nfz:wersja="4.0" id-odb="070001" id-inst-odb="INST1" id-nad="07" nr-gen="7" czas-gen="2011-04-10T12:30:00">
<swiadczeniodawca id-swd="070001" id-inst="INST1"/>
<potw-danych>
%1</potw-danych>
</komunikat>
)")
                        .arg(episodes)
                        .toUtf8());

    // Turns the statuses back instead of deleting and inserting the rows, because the message on
    // disk holds the numbers of these positions and would not fit new ones.
    const auto reset = [] {
        db::Execute("DELETE FROM ps_importy_log_szcz; DELETE FROM ps_importy_log; DELETE FROM ps_imp_tekst;"
                    "UPDATE opieka_eksport SET status_eksp = 'E'; UPDATE opieka SET wer_kom_zatw = NULL; "
                    "UPDATE ps_rozliczenia SET status_potw = 'N'");
    };
    // Probes the file and chooses the importer anew for every run. std::get raises if no importer
    // was found for the message.
    const auto import = [&] {
        const ProbedMessage probed = ProbeMessage(file);
        auto chosen = ChooseImporter(probed.type, probed.version, probed.subVersion);
        return std::get<ChosenImporter>(chosen).importer->Import(
            file, [](ProgressKind, const QString&, int) { return false; }, &probed);
    };
    // Each episode whole: its visit and its position confirmed together or not at all.
    const auto episodesState = [] {
        return RowsText(R"(SELECT o.id_swiadczenia_ps, w.status_eksp, o.wer_kom_zatw, r.status_potw
                             FROM opieka o JOIN opieka_eksport w USING (id_opi) JOIN ps_rozliczenia r USING (id_opi)
                            ORDER BY o.id_opi)");
    };

    reset();
    const QString before = episodesState();
    ASSERT_TRUE(import());
    const QString after = episodesState();
    int statements = 0;
    {
        // The count is taken from a reset state, the same starting point that each cut run gets.
        reset();
        StatementCounter counter;
        ASSERT_TRUE(import());
        statements = counter.Count();
    }
    // Relies on RowsText putting "; " between rows, so that index 0 is episode Z1 in all three
    // lists.
    const QStringList was = before.split("; "), will = after.split("; ");
    for (int statement = 1; statement <= statements; ++statement) {
        SCOPED_TRACE(statement);
        reset();
        bool imported = false;
        {
            const CutBeforeStatement cut(statement);
            // Not wrapped in a try block, unlike the shared helper: a cut import has to answer
            // false, and an exception would fail the test.
            imported = import();
        }
        const QStringList now = episodesState().split("; ");
        // Judged episode by episode: Z1 confirmed with Z2 and Z3 untouched is accepted, but a
        // visit confirmed without its position matches neither text.
        for (qsizetype episode = 0; episode < now.size(); ++episode)
            EXPECT_TRUE(now[episode] == was[episode] || now[episode] == will[episode]) << now[episode].toStdString();
        const QString log = RowsText("SELECT status_importu FROM ps_importy_log");
        // A finished import must have logged "O". An unfinished one may have left no log row, if
        // the cut came early, or else one marked "B".
        EXPECT_EQ(log, imported ? "O" : log == "" ? "" : "B");
        if (!imported) {
            // Runs over the episodes and log rows that the cut import left, without a reset, and
            // must still bring all three episodes to the final state.
            EXPECT_TRUE(import());
        }
        EXPECT_EQ(episodesState(), after);
    }
}

} // namespace
