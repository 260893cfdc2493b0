/*
 * Calls the queue logic directly and checks what it leaves in the database. Each database test
 * sets up rows by plain SQL through the QueueTest helpers, lets logic functions change or query
 * them, and compares the stored result. Several checks depend on reporting: a queue gains a new
 * version only if its current one has been reported, so ReportQueues has to run before the change
 * under test. The month-end test needs no rows, just a fixed clock.
 */
#include "queue_rows.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"
#include "scheduling/logic/queues/statistics.h"

using namespace TPF_Kolejki_FunDod;

TEST_F(QueueTest, EveryChangeOfAReportedQueueStartsOneNewVersion)
{
    const int queue = AddQueue("Kardiologia");
    const int entry = AddEntry(queue, {181});
    const int visit = AddVisit(181, Now());
    // The order matters, as each step works on the state left by the one before: the entry is
    // restored before it is realised, and still belongs to 181 when entries are moved. The seven
    // steps take the version from 1 to 8.
    const std::function<void()> changes[] = {
        [&] {
            RescheduleEntry(entry, {Now(), "powód"});
        },
        [&] {
            StrikeOffEntry(entry, {"2", Now()});
        },
        [&] { RestoreEntry(entry); },
        [&] { MarkEntryRealised(entry, visit); },
        [&] { MovePatientEntries(182, 181); },
        [&] { DeleteEntry(entry); },
        [&] { DeleteQueue(queue); },
    };
    int version = 1;
    for (const auto& change : changes) {
        ReportQueues();
        change();
        EXPECT_EQ(Version(queue), ++version);
        // The version just started has not been reported, so a second bump must not raise the
        // number again.
        BumpQueueVersion(queue);
        EXPECT_EQ(Version(queue), version);
        EXPECT_FALSE(db::Exists("SELECT 1 FROM kolejka WHERE nr_generacji IS NOT NULL"));
    }
    EXPECT_TRUE(IsQueueDeleted(queue));
    EXPECT_TRUE(IsEntryDeactivated(entry));

    ReportQueues();
    // A queue marked 'U' keeps its version. It is reported first, since an unreported queue would
    // ignore the bump anyway and the check would prove nothing.
    db::Execute("UPDATE kolejka SET czy_usuniete = 'U'");
    BumpQueueVersion(queue);
    EXPECT_EQ(Version(queue), version);
}

TEST_F(QueueTest, AClosedEntryIsNeitherRescheduledNorRealised)
{
    const int queue = AddQueue("Kardiologia");
    const int entry =
        AddEntry(queue, {.patient = 181, .planned = "2020-05-01", .removed = "2020-04-01", .reason = "2"});
    ReportQueues();
    RescheduleEntry(entry, {Now(), "powód"});
    MarkEntryRealised(entry, AddVisit(181, Now()));
    // The planned date is long past, so only the earlier removal keeps this entry from being
    // marked.
    EXPECT_EQ(MarkOverdueEntriesRealised(db::Statement("SELECT :0::integer AS id_plan_przyj", entry), Now()), 0);
    EXPECT_EQ(Stored(entry, "powod_dezakt, data_na::date, data_dezakt::date"), "2 2020-05-01 2020-04-01");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM plan_przyj_hist"));
    EXPECT_EQ(Version(queue), 1);

    // Kardiologia has been reported and holds an entry, so its row stays, flagged 'T'. Pusta has
    // neither and adds nothing to the string.
    DeleteQueue(queue);
    DeleteQueue(AddQueue("Pusta", "10008"));
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(nazwa || czy_usuniete, '') FROM kolejka"), "KardiologiaT");
}

TEST_F(QueueTest, QuestionsAboutAPatientsEntries)
{
    const int cell = AddQueue("Kardiologia");
    const int echo = AddQueue("Echo", "10008");
    const int entry = AddEntry(echo, {181});
    AddEntry(cell, {182});
    EXPECT_TRUE(PatientsShareNoQueue(181, 182));
    AddEntry(echo, {182});
    EXPECT_FALSE(PatientsShareNoQueue(181, 182));

    EXPECT_TRUE(IsPatientInQueue(181, echo));
    EXPECT_FALSE(IsPatientInQueue(181, echo, Now()));
    EXPECT_EQ(FindActiveEntryInUnit(181, "2", Now()), std::vector{entry});
    EXPECT_TRUE(FindActiveEntryInUnit(181, "1", Now()).empty());
    // AddQueue gives every queue the same cell codes, so this count is read before Pusta is added
    // below.
    EXPECT_EQ(GetEntryDetails(entry)->queuesInCell, 2);
    EXPECT_EQ(GetEntryDetails(entry)->procedureName, "Echokardiografia");
    EXPECT_EQ(FirstStableCaseDate(AddQueue("Pusta", "20002")).date().year(), 9999);
}

TEST_F(QueueTest, WorkstationsNeverDrawTheSameNumber)
{
    const int queue = AddQueue("Kardiologia");
    database.AtManyStations(4, [&](int) {
        for (int each = 0; each < 10; ++each) {
            // The number is drawn in the transaction that inserts its row. Four stations with ten
            // rows each must give 40 distinct numbers; one drawn twice would lower the count.
            db::InTransaction([&] {
                db::Execute(
                    "INSERT INTO plan_przyjecie (id_kolejki, id_pac, kol_rok, kol_nr_poz) VALUES (:0, 181, 2030, :1)",
                    queue, NextPositionNumber(queue, 2030));
            });
        }
    });
    EXPECT_EQ(db::Scalar<int>("SELECT count(DISTINCT kol_nr_poz) FROM plan_przyjecie"), 40);
    EXPECT_EQ(NextPositionNumber(queue, 2031), 1);
}

TEST_F(QueueTest, AReportedEntryIsMadeAnewInTheTargetQueue)
{
    const int ablation = AddQueue("Ablacja", "20002");
    const int target = AddQueue("Kardiologia");
    const int waiting = AddEntry(ablation, {181});
    const int served = AddEntry(ablation, {.patient = 182, .removed = "2020-04-01"});
    const int visit = AddVisit(182, Now());
    db::Execute("UPDATE plan_przyjecie SET id_opi_realiz = :0 WHERE id_plan_przyj = :1", visit, served);
    ReportEntries();
    ReportQueues();

    MoveEntryToQueue(waiting, target, QDate(2020, 6, 1));
    MoveEntryToQueue(served, target);

    EXPECT_EQ(Stored(waiting, "status, powod_dezakt, data_dezakt::date, powod_dezakt_opis"),
              QString("3 5 2020-06-01 Przeniesienie do kolejki: %1").arg(target));
    // An entry that was already closed keeps its own removal date. Its visit goes to the copy, and
    // the NULL left here is dropped by concat_ws, so three columns give two values.
    EXPECT_EQ(Stored(served, "powod_dezakt, data_dezakt::date, id_opi_realiz"), "5 2020-04-01");
    const auto copies =
        db::Column<int>("SELECT id_plan_przyj FROM plan_przyjecie WHERE id_kolejki = :0 ORDER BY 1", target);
    ASSERT_EQ(copies.size(), 2);
    // The copy has not been reported itself, so status_ost is NULL and missing from the text. Its
    // dt_rozp is the date of the move.
    EXPECT_EQ(Stored(copies[0], "id_pac, kol_nr_poz, status, powod_dezakt, dt_rozp::date, status_ost"),
              "181 1 0 0 2020-06-01");
    EXPECT_EQ(Stored(copies[1], "id_pac, kol_nr_poz, status, powod_dezakt, data_dezakt::date, id_opi_realiz"),
              QString("182 2 3 1 2020-04-01 %1").arg(visit));
    // The first move takes both queues from 1 to 2; the second finds those versions unreported and
    // adds nothing, hence 2 + 2.
    EXPECT_EQ(Version(ablation) + Version(target), 4);
}

TEST_F(QueueTest, StatisticsOfAMonth)
{
    const int cell = AddQueue("Kardiologia");
    const int echo = AddQueue("Echo", "10008");
    const int ablation = AddQueue("Ablacja", "20002");
    // Waiting on 1 April. The first patient is in two queues of the cell and counts once, with the procedure's dates.
    AddEntry(cell, {181, "S", "2024-01-01", "2024-12-01"});
    AddEntry(echo, {181, "S", "2024-03-01", "2024-03-11"});
    // Removed on 1 April itself, so still waiting that day. The extra hour matters: 10 days for
    // patient 181 and 20 days and an hour here average just over 15, which comes out as 16.
    AddEntry(cell, {182, "S", "2024-03-01", "2024-03-21 01:00", "2024-04-01"});
    AddEntry(ablation, {182, "P", "2024-03-01", "2024-03-06"});
    AddEntry(cell, {183, "S", "2024-04-01", "2024-05-01"});
    // Removed: too early, within the half-year, in the month, and in the month unserved.
    AddEntry(cell, {184, "S", "2023-01-01", "2023-09-30", "2023-09-30"});
    AddEntry(cell, {185, "S", "2023-09-21", "2023-10-01", "2023-10-01"});
    AddEntry(echo, {186, "S", "2024-03-10 18:00", "2024-03-31", "2024-03-31 08:00"});
    AddEntry(cell, {187, "P", "2024-01-01", "2024-03-31", "2024-03-02", "2"});
    // An urgent case moved out of the cell's queue.
    db::Execute("INSERT INTO plan_przyj_hist (id_plan_przyj, id_kolejki, dt_przes, kat_medyczna, czy_zmiana_kol) "
                "VALUES (:0, :1, '2024-03-15', 'P', '1')",
                AddEntry(ablation, {188, "P", "2024-05-01", "2024-06-01"}), cell);

    const StatementCounter sent;
    const auto statistics = ComputeStatistics({cell, echo, ablation}, {2024, 3, 31});
    EXPECT_EQ(sent.Count(), 2);
    EXPECT_EQ(statistics.at(cell).stable, (CaseStatistics{2, 16, 16, 1, 1, 2}));
    // The 2 is made up of patient 187, removed in March, and 188, whose move out of this queue is
    // known only from plan_przyj_hist.
    EXPECT_EQ(statistics.at(cell).urgent, (CaseStatistics{0, 0, 0, 2, 0, 0}));
    // Echo holds just one of the two waiting patients, yet shows the same 2 and 16, as these are
    // taken over both queues together.
    EXPECT_EQ(statistics.at(echo).stable, (CaseStatistics{2, 16, 16, 1, 1, 1}));
    EXPECT_EQ(statistics.at(ablation).urgent, (CaseStatistics{1, 0, 5, 0, 0, 0}));
    EXPECT_EQ(statistics.at(ablation).stable, CaseStatistics{});
}

TEST(QueueStatistics, AMonthIsFinishedOnItsLastDay)
{
    for (const auto& [today, latest] :
         {std::pair{QDate(2024, 5, 31), QDate(2024, 5, 31)}, {QDate(2024, 5, 30), QDate(2024, 4, 30)}}) {
        const FixedClock clock(today.startOfDay());
        // Going back by its own day number takes a month-end to the one before: 31 May less 31
        // days is 30 April. On 30 May the month is unfinished, so the list starts at 30 April.
        EXPECT_EQ(LatestReportingDates(2), (std::vector{latest, latest.addDays(-latest.day())}));
    }
}
