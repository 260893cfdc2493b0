/*
 * Runs bulk repricing of settlement positions against a real database and checks what survives it.
 * Three tests open the progress window through OpenRun, click it once and compare Prices and
 * StoredLog with what the transaction should have kept; two call RecalculatePositions directly, to
 * script its callbacks or to lose its statements; one follows the criteria from their form to the
 * list. A message is announced before the step that raises it.
 */
#include "../positions_fixture.h"

#include "settlement/forms/tools/bulk_recalculation.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/logic/tools/bulk_recalculation.h"
#include "support/expectations.h"
#include "support/screens/form_driver.h"
#include "support/statement_losses.h"

namespace {

/// Three open March positions of the old contract, whose plan price then goes up to 12.00.
class BulkRecalculation : public PositionsTest {
protected:
    BulkRecalculation()
    {
        // The rows go in while the plan still says 10 and the price rises afterwards, so each has
        // something to recalculate: 10 at version 1 before a run, 12 at version 2 after it.
        for (int i = 0; i < 3; ++i)
            positions_.push_back(InsertPosition("U-OLD"));
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE umowa_nr = 'U-OLD' AND miesiac = 3");
        db::Execute("DELETE FROM serwis_log");
    }

    /// The position fails to be written, as a broken row would.
    static void MakeFail(int position)
    {
        // The trigger fires on updates alone and raises for the one id put in place of %1, so the
        // error comes up in the middle of the run's loop.
        db::Execute(QString(R"(
            CREATE FUNCTION refuse_position() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN
                IF NEW.id_rozliczenia = %1 THEN RAISE EXCEPTION 'pozycja uszkodzona'; END IF;
                RETURN NEW;
            END $$;
            CREATE TRIGGER refuse_position BEFORE UPDATE ON ps_rozliczenia FOR EACH ROW EXECUTE FUNCTION refuse_position())")
                        .arg(position));
    }

    static Variant OldContract()
    {
        return BrowseStatementValue(db::Statement("SELECT * FROM ps_rozliczenia WHERE umowa_nr = :0 ORDER BY 1", "U-OLD"));
    }

    // A run takes either a browse with an empty selection and mode 0, or a null browse with a list
    // of ids and mode 1.
    static DrivenForm<TfROZLUsunDodajZbiorczoProgress> OpenRun(const Variant& browse, std::vector<int> selected,
                                                               const QString& statuses, int mode)
    {
        return OpenForm<TfROZLUsunDodajZbiorczoProgress>(
            {.keys = {browse, Variant(selected), statuses}, .start = Op::Edit, .allow = Op::Edit, .param = mode});
    }

    // Gives price and version in id order, as in 12|2; 10|1; 12|2. The ids are left out, so texts
    // can still be compared after the rows have been inserted afresh.
    static QString Prices()
    {
        return RowsText("SELECT umowa_cena, nr_wersji FROM ps_rozliczenia ORDER BY id_rozliczenia");
    }

    // Read from the table and not from a TLog, so it shows which lines outlived a rollback.
    static QStringList StoredLog()
    {
        const std::vector<QString> lines =
            db::Column<QString>("SELECT message FROM serwis_log WHERE context = 'ROZLDODAJUSUN' ORDER BY log_date");
        return QStringList(lines.begin(), lines.end());
    }

    std::vector<int> positions_;
};

} // namespace

TEST_F(BulkRecalculation, AllOpenPositionsTakeThePlanPriceAndAFailingOneIsAWarningAlone)
{
    // The middle position fails, so the third shows that the loop goes on after an error, and the
    // first that its update is not lost with it.
    MakeFail(positions_[1]);
    auto run = OpenRun(OldContract(), {}, "N,Z,B", 0);
    EXPECT_TRUE(run.Shows("Liczba pozycji: 3"));
    ExpectMessage("Wystąpiły ostrzeżenia, czy zatwierdzić zmiany?", Answer::Yes);
    run.Click("Wykonaj");
    EXPECT_EQ(Prices(), "12|2; 10|1; 12|2");
    const QString failed = QString::number(positions_[1]);
    // The closing line says 3 although only two prices changed: the failed position is counted
    // too.
    EXPECT_EQ(StoredLog(), QStringList({"Rozpoczęcie", QString("Pozycja %1 uaktualniona.").arg(positions_[0]),
                                        "Ostrzeżenie: Wystąpił błąd w rozliczeniu " + failed + " ( pozycja uszkodzona ) ",
                                        QString("Pozycja %1 uaktualniona.").arg(positions_[2]),
                                        "Zatwierdzono zmiany na pozycji: 3"}));
    EXPECT_FALSE(run.CanClick("Wykonaj")) << "a window runs once";
}

TEST_F(BulkRecalculation, ANoAtTheEndKeepsNeitherThePositionsNorTheLinesOfTheLoop)
{
    // The id 999999 is none of the fixture's rows, yet it counts towards the 2 shown.
    auto run = OpenRun(Variant(), {positions_[2], 999999}, "N,Z,B", 1);
    EXPECT_TRUE(run.Shows("Liczba pozycji: 2"));
    ExpectMessage("Czy zatwierdzić zmiany?", Answer::No);
    run.Click("Wykonaj");
    EXPECT_EQ(Prices(), "10|1; 10|1; 10|1");
    EXPECT_EQ(StoredLog(), QStringList({"Rozpoczęcie", "Nie zatwierdzono zmian."}));
}

TEST_F(BulkRecalculation, AStatusOutsideTheRangeStopsTheRunAndAPositionWithoutTermsIsPassedOver)
{
    // The first position gets a unit without plan terms, which is only a warning; the second gets
    // a status outside N,Z,B, which ends the run.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P' WHERE id_rozliczenia = :0", positions_[1]);
    db::Execute("UPDATE ps_rozliczenia SET kod_jedn = 'J9' WHERE id_rozliczenia = :0", positions_[0]);
    db::Execute("INSERT INTO ps_sl_prod_jedn (rok, kod_jedn) VALUES (2012, 'J9')");
    auto run = OpenRun(OldContract(), {}, "N,Z,B", 0);
    ExpectMessage("Błąd: Pozycja ma niepoprawny status potwierdzenia");
    run.Click("Wykonaj");
    EXPECT_EQ(Prices(), "10|1; 10|1; 10|1");
    EXPECT_EQ(StoredLog(), QStringList{"Rozpoczęcie"}) << "the warning on the first went with the rollback";
}

TEST_F(BulkRecalculation, AConfirmedInterruptionAsksNothingMoreAndKeepsNothing)
{
    TLog log;
    int asked = 0;
    // askStop answers no the first time and yes the second, so the run gets past one check before
    // it is broken off.
    const TPF_RozlNfz_FunDod::RecalculationOutcome outcome = TPF_RozlNfz_FunDod::RecalculatePositions(
        {.positions = ListedIds(positions_),
         .statuses = {"N"},
         .askStop = [&] { return ++asked == 2; },
         .askCommit = [](bool) -> bool { throw Error("the closing question must not come"); },
         .counted = 3},
        log);
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_EQ(Prices(), "10|1; 10|1; 10|1");
    EXPECT_EQ(StoredLog(), QStringList({"Rozpoczęcie", "Nie zatwierdzono zmian."}));
}

TEST_F(BulkRecalculation, TheCriteriaOfferTheClosedReportsAndTheListShowsOnlyTheStatusesOfTheRange)
{
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P', nr_korekty = 0 WHERE id_rozliczenia = :0", positions_[0]);
    // Reports 0 and 1 are closed with Z, while 2 is still N and must not be offered.
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw)"
                " VALUES (2012, 'U-OLD', 3, 0, 'Z'), (2012, 'U-OLD', 3, 1, 'Z'), (2012, 'U-OLD', 3, 2, 'N')");
    auto criteria = OpenForm<TfROZLUsunDodajPozycjeZbiorczo>({.keys = {2012}, .allow = Op::Refresh});
    criteria.Fill("Rok sprawozdawczy:", "2012").Fill("Umowa:", "U-OLD");
    EXPECT_EQ(criteria.Read("Korekta:"), "") << "no settlement month, no reports";
    criteria.Fill("Miesiąc rozliczeniowy:", "Marzec");
    EXPECT_EQ(criteria.Read("Korekta:"), "Sprawozdanie podstawowe");
    EXPECT_EQ(criteria->GetSelectionData().ValueAt("USUN_DODAJ_ZBIORCZO_PARAM/NR_KOREKTY"), "0");
    criteria.Fill("Korekta:", "Korekta nr  1");
    EXPECT_EQ(criteria->GetSelectionData().ValueAt("USUN_DODAJ_ZBIORCZO_PARAM/NR_KOREKTY"), "1");
    criteria.Fill("Zakres pozycji:", "pozycje otwarte do przeliczenia").Fill("Miesiąc realizacji:", "Marzec");
    // Without a settlement month the chosen correction no longer applies, so the parameter must
    // turn null and not keep its 1.
    criteria.Focus("Miesiąc rozliczeniowy:").Press("Delete");
    EXPECT_EQ(criteria->GetSelectionData().ValueAt("USUN_DODAJ_ZBIORCZO_PARAM/NR_KOREKTY"), Variant::Null());

    auto list = OpenForm<TfROZLUsunDodajPozycjeZbiorczo_aux>({.allow = Op::Refresh});
    list->ApplyParams(criteria->GetSelectionData());
    Settle();
    EXPECT_EQ(list.Grid().Column("Id rozliczenia"),
              QStringList({QString::number(positions_[1]), QString::number(positions_[2])}));
    EXPECT_TRUE(list->IsActivityCallEnabled(1598));
    EXPECT_FALSE(list->IsActivityCallEnabled(1599)) << "nothing is selected";
    // Rows count from 0, so row 1 is the second one listed, positions_[2].
    list.Grid().SelectRow(1, Qt::ControlModifier);
    EXPECT_TRUE(list->IsActivityCallEnabled(1599));
    const TStructuredData selection = list->GetSelectionData();
    EXPECT_EQ(selection.ValueAt("ROZL_USUN_DODAJ/STATUS"), "N,Z,B");
    EXPECT_EQ(selection.ValueAt("ROZL_USUN_DODAJ/SELECTED").AsList(), Variant::List{positions_[2]});
}

/// A run loses each of its statements in turn: cut before it, its reply lost, and its reply lost where the desk cannot
/// ask the server. The positions are repriced all or none, the stored log says "Zatwierdzono" exactly when they are,
/// the window never blames a position for the connection, and a run again leaves every position repriced once.
TEST_F(BulkRecalculation, ARunThatLosesAStatementTellsTheTruthAndARunAgainRepricesOnce)
{
    AllowMessage("Błąd: ");
    const QString committed = "Zatwierdzono zmiany na pozycji: 3";
    // The plan has to drop to 10 before the inserts and rise after them, as in the fixture. The
    // old ids must go too, or the next run would be given rows that no longer exist.
    const auto reset = [&] {
        db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM serwis_log");
        positions_.clear();
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 10 WHERE umowa_nr = 'U-OLD' AND miesiac = 3");
        for (int i = 0; i < 3; ++i)
            positions_.push_back(InsertPosition("U-OLD"));
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE umowa_nr = 'U-OLD' AND miesiac = 3");
    };
    struct Told {
        TPF_RozlNfz_FunDod::RecalculationOutcome outcome;
        QStringList lines;
    };
    const auto run = [&] {
        TLog log;
        Told told;
        told.outcome = TPF_RozlNfz_FunDod::RecalculatePositions(
            {.positions = ListedIds(positions_), .statuses = {"N", "Z", "B"}, .counted = 3}, log);
        told.lines = log.Lines();
        return told;
    };

    // Once, so that what a run reads only once is in memory.
    reset();
    run();
    reset();
    const QString before = Prices();
    // A run with nothing lost yields the statements to lose one by one, and the text that a
    // committed run must leave.
    const QStringList statements = StatementsOf([&] { EXPECT_TRUE(run().lines.contains(committed)); });
    const QString after = Prices();
    // If the two texts were equal, the checks in the loop could not tell a commit from a rollback.
    ASSERT_NE(before, after);
    ASSERT_EQ(StoredLog().count(committed), 1);
    int unsure = 0;
    ForEachLoss(statements, [&](Loss loss, int statement) {
        reset();
        Told told;
        // A failed ASSERT leaves only this lambda, so it ends the checks of this one loss.
        ASSERT_TRUE(LosingStatement(loss, statement, [&] { told = run(); }));
        const QString now = Prices();
        const QString window = told.lines.join(" | ");
        // A mixture such as 12|2; 10|1; 10|1 would mean that only part of the run was kept.
        ASSERT_TRUE(now == before || now == after) << now;
        EXPECT_EQ(StoredLog().count(committed), now == after ? 1 : 0) << StoredLog().join(" | ").toStdString();
        EXPECT_THAT(window, testing::Not(HasText("Wystąpił błąd w rozliczeniu")));
        if (told.outcome.unconfirmed) {
            ++unsure;
            EXPECT_TRUE(loss == Loss::ReplyLostUnasked && statements[statement - 1] == "COMMIT")
                << "only a commit whose fate the desk could not ask leaves it unsure";
            EXPECT_THAT(window, HasText("nie wiadomo, czy zmiany zostały zatwierdzone"));
        } else if (now == after) {
            // The new prices are stored, even if a reply was lost on the way, so the run has to
            // report success.
            EXPECT_FALSE(told.outcome.failed) << window.toStdString();
            EXPECT_TRUE(told.lines.contains(committed)) << window.toStdString();
        } else {
            EXPECT_TRUE(told.outcome.failed) << window.toStdString();
            EXPECT_FALSE(told.lines.contains(committed)) << window.toStdString();
            EXPECT_THAT(window, HasText("Nie zatwierdzono zmian"));
        }

        // There is no reset before this second run. If the first one committed, the rows must stay
        // at version 2 and the log gains a second closing line; if not, this run does the work and
        // leaves the only one.
        const Told again = run();
        EXPECT_FALSE(again.outcome.failed || again.outcome.unconfirmed) << again.lines.join(" | ").toStdString();
        EXPECT_EQ(Prices(), after);
        EXPECT_EQ(StoredLog().count(committed), now == after ? 2 : 1) << "each run that committed says so once";
    });
    // This also proves that the unsure branch was entered, since its checks would otherwise be
    // skipped silently.
    EXPECT_EQ(unsure, 1) << "the run's commit, its fate not asked";
}
