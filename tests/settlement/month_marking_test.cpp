#include "contract_u1.h"
#include "data/db.h"
#include "settlement/logic/reports/month_marking.h"
#include "support/database.h"
#include "support/expectations.h"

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
