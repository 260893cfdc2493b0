#include "contract_u1.h"
#include "data/db.h"
#include "settlement/logic/reports/month_marking.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/statement_losses.h"

using namespace report_marking;

namespace {

class MonthMarking : public DatabaseTest {
protected:
    /// An exported position of P1 in `month` worth `value` (10,00 a unit).
    int Exported(int month, double value, const QString& status = "Z", int markedInto = 0) const
    {
        return contract.Add({.month = month, .status = status, .markedInto = markedInto, .quantity = value / 10});
    }

    bool Marked(int position) const
    {
        return db::Scalar<QString>(
                   R"(SELECT status_rozl || '/' || COALESCE(miesiac_rozl, 0) || '/' || COALESCE(rok_rozl, 0)
                                        FROM ps_rozliczenia WHERE id_rozliczenia = :0)",
                   position)
            .startsWith("1/");
    }

    ContractU1 contract;
};

} // namespace

TEST_F(MonthMarking, MarksByPriorityUpToTheCumulativeLimit)
{
    const int lifeSaving = Exported(1, 60);
    const int middle = Exported(1, 50);
    const int small = Exported(1, 30);
    db::Execute("UPDATE ps_rozliczenia SET czy_rat_zycie = 'T' WHERE id_rozliczenia = :0", lifeSaving);

    const Outcome outcome = MarkMonth(2010, "U1", 1, {});
    EXPECT_TRUE(Marked(lifeSaving));
    EXPECT_FALSE(Marked(middle)) << "60 + 50 passes the limit of 100";
    EXPECT_TRUE(Marked(small));
    EXPECT_EQ(db::Scalar<QString>(
                  "SELECT miesiac_rozl || '/' || rok_rozl FROM ps_rozliczenia WHERE id_rozliczenia = :0", small),
              "1/2010");
    ASSERT_EQ(outcome.plans.size(), 1u);
    EXPECT_EQ(outcome.plans[0].position, "P1");
    EXPECT_EQ(outcome.plans[0].realised.monthValue, 90_d);
    EXPECT_EQ(outcome.plans[0].realised.cumulativeQty, 9_d);
    EXPECT_EQ(outcome.plans[0].realised.periodValue, 90_d);
    EXPECT_EQ(outcome.notStored, 0);

    // A second run weighs the month again: its own marks come off first, a confirmed position stays and counts.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P' WHERE id_rozliczenia = :0", small);
    const Outcome again = MarkMonth(2010, "U1", 1, {});
    EXPECT_TRUE(Marked(small));
    EXPECT_TRUE(Marked(lifeSaving));
    EXPECT_FALSE(Marked(middle));
    EXPECT_EQ(again.plans[0].realised.monthValue, 90_d);

    // With a category only its positions are marked, still within the limit.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'Z'");
    MarkMonth(2010, "U1", 1, {.lifeSaving = true});
    EXPECT_TRUE(Marked(lifeSaving));
    EXPECT_FALSE(Marked(middle));
    EXPECT_FALSE(Marked(small));
}

TEST_F(MonthMarking, TheScheduleDecidesWhichMonthsTheLimitCovers)
{
    struct Case {
        QString schema;
        bool marked;
        double monthValue;
    };
    // January is over-executed by 50: the cumulative limit of February holds only 50 more, that of February alone 100.
    for (const Case& c :
         {Case{"PLNR", false, 0}, Case{"PLBN", true, 60}, Case{"PWYK", true, 60}, Case{"XXXX", false, 0}}) {
        SCOPED_TRACE(c.schema.toStdString());
        db::Execute("DELETE FROM ps_rozliczenia");
        db::Execute("UPDATE ps_plan_umow SET schemat_rozl = :0 WHERE umowa_nr = 'U1'", c.schema);
        Exported(1, 150, "P", 1);
        const int february = Exported(2, 60);
        const Outcome outcome = MarkMonth(2010, "U1", 2, {});
        EXPECT_EQ(Marked(february), c.marked);
        EXPECT_EQ(outcome.plans[0].realised.monthValue, Decimal::FromDouble(c.monthValue));
        EXPECT_EQ(outcome.plans[0].realised.cumulativeValue,
                  Decimal::FromDouble(c.schema == "PLBN" ? c.monthValue : 150 + c.monthValue));
    }
}

TEST_F(MonthMarking, ThePeriodDecidesWhichMonthsTheFiguresCover)
{
    // Marked into April, May and June for 10, 20 and 30; what is not counted as realised beside them.
    Exported(4, 10, "P", 4);
    Exported(5, 20, "P", 5);
    Exported(6, 30, "P", 6);
    db::Execute("UPDATE ps_rozliczenia SET nfz_oc_status = 'Z' WHERE id_rozliczenia = :0", Exported(5, 100, "P", 5));
    Exported(5, 100, "N", 5);
    db::Execute("UPDATE ps_rozliczenia SET status_rozl = '0' WHERE id_rozliczenia = :0", Exported(5, 100, "P", 5));
    struct Case {
        QString period;
        Realised limit, realised;
    };
    // In units: May, up to May, the period.
    for (const Case& c :
         {Case{"K", {10_d, 20_d, 30_d}, {2_d, 3_d, 6_d}}, Case{"M", {10_d, 10_d, 10_d}, {2_d, 2_d, 2_d}},
          Case{"R", {10_d, 50_d, 120_d}, {2_d, 3_d, 6_d}}}) {
        SCOPED_TRACE(c.period.toStdString());
        db::Execute("UPDATE ps_plan_umow SET okres_rozl = :0 WHERE umowa_nr = 'U1'", c.period);
        const std::vector<PlanFigures> figures = ReadFigures(2010, "U1", 5);
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].limit.monthQty, c.limit.monthQty);
        EXPECT_EQ(figures[0].limit.cumulativeQty, c.limit.cumulativeQty);
        EXPECT_EQ(figures[0].limit.periodQty, c.limit.periodQty);
        EXPECT_EQ(figures[0].limit.periodValue, c.limit.periodQty * 10_d);
        EXPECT_EQ(figures[0].realised.monthQty, c.realised.monthQty);
        EXPECT_EQ(figures[0].realised.cumulativeQty, c.realised.cumulativeQty);
        EXPECT_EQ(figures[0].realised.periodQty, c.realised.periodQty);
        EXPECT_EQ(figures[0].realised.cumulativeValue, c.realised.cumulativeQty * 10_d);
    }
}

TEST_F(MonthMarking, OnceALaterMonthIsReportedOnlyTheLastMonthOfAPeriodIsMarked)
{
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa)"
                " VALUES (2010, 'U1', 4, 0, 'Kwiecień')");
    struct Case {
        QString period;
        int month;
        bool marked;
    };
    // April is reported: March closes its quarter and stays open to marks, February and a March of the year do not.
    for (const Case& c : {Case{"K", 3, true}, Case{"K", 2, false}, Case{"R", 3, false}}) {
        SCOPED_TRACE((c.period + QString::number(c.month)).toStdString());
        db::Execute("DELETE FROM ps_rozliczenia");
        db::Execute("UPDATE ps_plan_umow SET okres_rozl = :0 WHERE umowa_nr = 'U1'", c.period);
        const int position = Exported(c.month, 20);
        MarkMonth(2010, "U1", c.month, {});
        EXPECT_EQ(Marked(position), c.marked);
    }
}

TEST_F(MonthMarking, AMarkThatCannotBeStoredIsCountedAndTheRestSaved)
{
    const int kept = Exported(1, 20);
    const int changed = Exported(1, 30);
    // Someone else's change of the position between reading and writing: the conditional update misses it.
    db::Execute(QString(R"(
        CREATE FUNCTION pg_temp.taken() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN IF OLD.id_rozliczenia = %1 THEN RETURN NULL; END IF; RETURN NEW; END$$;
        CREATE TRIGGER taken BEFORE UPDATE ON ps_rozliczenia FOR EACH ROW EXECUTE FUNCTION pg_temp.taken();)")
                    .arg(changed));
    const Outcome outcome = MarkMonth(2010, "U1", 1, {});
    EXPECT_EQ(outcome.notStored, 1);
    EXPECT_TRUE(Marked(kept));
    EXPECT_FALSE(Marked(changed));
    db::Execute("DROP TRIGGER taken ON ps_rozliczenia");
}

TEST_F(MonthMarking, StopsBetweenPlanPositions)
{
    Exported(1, 20);
    int heard = 0;
    const Outcome outcome = MarkMonth(2010, "U1", 1, {}, [&](int, int total) {
        EXPECT_EQ(total, 1);
        ++heard;
        return false;
    });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.plans.empty());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE status_rozl = '1'"), 0);
}

/// A month of two plan positions, each marked in its own transaction, loses each statement of its marking in turn: cut
/// before it, its reply lost, and its reply lost where the desk cannot ask the server. Each plan position is marked
/// whole or not at all; the outcome names those marked, and the one that failed with its Polish reason, saying whether
/// it may be stored; marking again gives the marks of one whole run.
TEST_F(MonthMarking, AMarkingInPartsThatLosesAStatementTellsWhichPartsAreDone)
{
    ContractU1::AddPlanPositionP3();
    Exported(1, 60);
    Exported(1, 30);
    for (const double value : {40, 70})
        db::Execute("UPDATE ps_rozliczenia SET kod_pozycji = 'P3' WHERE id_rozliczenia = :0", Exported(1, value));
    const auto reset = [] {
        db::Execute("UPDATE ps_rozliczenia SET status_rozl = '0', miesiac_rozl = NULL, rok_rozl = NULL");
    };
    const auto part = [](const char* position) {
        return RowsText(R"(SELECT status_rozl, miesiac_rozl, rok_rozl FROM ps_rozliczenia WHERE kod_pozycji = :0
                            ORDER BY id_rozliczenia)",
                        position);
    };
    const QStringList plan{"P1", "P3"};
    std::optional<Outcome> outcome;
    QString raised;
    const auto mark = [&] {
        outcome.reset();
        raised.clear();
        try {
            outcome = MarkMonth(2010, "U1", 1, {});
        } catch (const std::exception& error) {
            raised = ErrorText(error);
        }
    };

    // Once, so that what a run reads only once is in memory.
    mark();
    reset();
    const QStringList before{part("P1"), part("P3")};
    const QStringList statements = StatementsOf(mark);
    ASSERT_TRUE(outcome && !outcome->failure && outcome->plans.size() == 2) << raised.toStdString();
    const QStringList after{part("P1"), part("P3")};
    ASSERT_NE(before[0], after[0]);
    ASSERT_NE(before[1], after[1]);
    int unsure = 0;
    ForEachLoss(statements, [&](Loss loss, int statement) {
        reset();
        ASSERT_TRUE(LosingStatement(loss, statement, mark));
        if (!outcome) {
            // Only a read before the first plan position, which marked nothing.
            EXPECT_EQ(loss, Loss::ReplyLostUnasked) << raised.toStdString();
            EXPECT_EQ(QStringList({part("P1"), part("P3")}), before);
        } else {
            QStringList done;
            for (const PlanOutcome& plan : outcome->plans)
                done << plan.position;
            const QString failed = outcome->failure ? outcome->failure->position : QString();
            EXPECT_EQ(done, plan.mid(0, failed.isEmpty() ? 2 : plan.indexOf(failed)));
            for (qsizetype at = 0; at < plan.size(); ++at) {
                const QString now = part(plan[at].toUtf8().constData());
                if (done.contains(plan[at]))
                    EXPECT_EQ(now, after[at]) << plan[at].toStdString();
                else if (plan[at] == failed && outcome->failure->unconfirmed)
                    EXPECT_TRUE(now == before[at] || now == after[at]) << plan[at].toStdString();
                else
                    EXPECT_EQ(now, before[at]) << plan[at].toStdString();
            }
            if (outcome->failure) {
                // The connection's own line: the link went, or a new one was refused.
                EXPECT_THAT(outcome->failure->text, testing::AnyOf(HasText("Utracono połączenie z serwerem"),
                                                                   HasText("Nie można połączyć się z bazą")));
                if (outcome->failure->unconfirmed) {
                    ++unsure;
                    EXPECT_TRUE(loss == Loss::ReplyLostUnasked && statements[statement - 1] == "COMMIT")
                        << "only a commit whose fate the desk could not ask leaves it unsure";
                }
            }
        }

        mark();
        ASSERT_TRUE(outcome) << raised.toStdString();
        EXPECT_FALSE(outcome->failure);
        EXPECT_EQ(outcome->plans.size(), 2u);
        EXPECT_EQ(QStringList({part("P1"), part("P3")}), after);
    });
    EXPECT_EQ(unsure, 2) << "each plan position's commit, its fate not asked";
}

namespace {

/// Positions worth 60, 50 and 30 in that order of priority, the first already marked, none sent.
std::vector<Mark> Three()
{
    std::vector<Mark> marks;
    for (const int value : {60, 50, 30}) {
        Mark& mark = marks.emplace_back();
        mark.id = value;
        mark.status = "Z";
        mark.value = Decimal(value);
        mark.units = Decimal(value / 10);
        mark.priority = QString::number(marks.size());
    }
    marks[0].marked = marks[0].wasMarked = true;
    marks[0].lifeSaving = true;
    return marks;
}

QString MarkedOf(const std::vector<Mark>& marks)
{
    QStringList marked;
    for (const Mark& mark : marks)
        if (mark.marked)
            marked << QString::number(mark.id);
    return marked.join(',');
}

} // namespace

TEST(MarkUpToLimit, TheOptionsDecideWhatIsMarked)
{
    const struct {
        const char* name;
        QString schema;
        Categories ticked;
        MarkOptions options;
        const char* marked;
    } cases[] = {
        {"no option only unmarks", "PLNR", {}, {}, ""},
        {"the cumulative limit skips what exceeds it", "PLNR", {}, {.upToLimit = true}, "60,30"},
        {"no limit under PWYK", "PWYK", {}, {.upToLimit = true}, "60,50,30"},
        {"a schema without a limit marks nothing", "XXXX", {}, {.upToLimit = true}, ""},
        {"a category without a limit", "PLNR", {.lifeSaving = true}, {}, "60"},
        {"everything", "PLNR", {}, {.all = true}, "60,50,30"},
        {"the staff limit alone", "PWYK", {}, {.staffLimit = Sum{{}, Decimal(80)}, .staffRealised = Decimal(60)}, "60"},
    };
    for (const auto& kind : cases) {
        std::vector<Mark> marks = Three();
        const Sum moved = MarkUpToLimit(marks, kind.schema, Decimal(100), Decimal(60), kind.ticked, kind.options);
        EXPECT_EQ(MarkedOf(marks), kind.marked) << kind.name;
        Decimal expected;
        for (const Mark& mark : marks)
            expected += (mark.marked ? mark.value : Decimal()) - (mark.wasMarked ? mark.value : Decimal());
        EXPECT_EQ(moved.value, expected) << kind.name;
    }

    // A sent position keeps its mark, and cannot be changed by hand.
    std::vector<Mark> marks = Three();
    marks[0].status = "W";
    MarkUpToLimit(marks, "PLNR", Decimal(100), Decimal(60), {}, {});
    EXPECT_EQ(MarkedOf(marks), "60");
    EXPECT_THROW(ChangeMark(marks[0], false), Error);
    // A liability case is marked but moves no sum.
    marks[1].liability = true;
    EXPECT_EQ(ChangeMark(marks[1], true).value, Decimal());
}
