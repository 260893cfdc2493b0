/*
 * Exercises the life of a monthly settlement report against a test database: creating one by hand,
 * generating many, closing, deleting, describing and computing figures. The fixture fixes the
 * clock, sets the work year and collects what the operations tell and ask, while the contract
 * helper inserts positions in chosen states. Most tests then call TRNSprawozdanieImpl and read
 * back the rows of ps_sprawozdania and ps_rozliczenia. Order matters throughout, since a report
 * must exist before it is closed, and a selected report is selected again after its header
 * changes. The last test repeats a closing with one database statement lost at a time and compares
 * what was stored with what was told.
 */
#include "contract_u1.h"
#include "core/app_context.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/logic/reports/monthly_report.h"
#include "settlement/logic/reports/report_functions.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/statement_losses.h"

using namespace TRNSprawozdanie;

namespace {

/// The settlement year 2010, seen from the middle of 2011, with what the report operations told and asked.
class MonthlyReport : public DatabaseTest {
protected:
    // The work year lies behind the clock's year, so no month of it is in the future. Tests that
    // need a current or future year move the clock or the work year themselves.
    MonthlyReport() { AppCtxGeneral().SetWorkYear(2010); }

    // The callbacks capture the fixture, so the result must not outlive the test. Messages pile up
    // in told and asked over several calls, which lets a test compare the whole sequence at once;
    // clear them where only the next call matters.
    Asking Recording(bool answer = true)
    {
        return {.tell = [this](const QString& text) { told.push_back(text); },
                .ask = [this, answer](const QString& question) {
                    asked.push_back(question);
                    return answer;
                }};
    }

    /// "U1 3/0 N" for each header of the year, in order.
    QStringList Headers() const
    {
        QStringList headers;
        for (const db::Row& row : db::Rows(R"(
                 SELECT umowa_nr, miesiac, nr_korekty, status_potw, nazwa FROM ps_sprawozdania WHERE umowa_rok = 2010
                  ORDER BY umowa_nr, miesiac, nr_korekty)"))
            headers << QString("%1 %2/%3 %4").arg(row["umowa_nr"].AsString()).arg(row["miesiac"].AsInt())
                           .arg(row["nr_korekty"].AsInt()).arg(row["status_potw"].AsString());
        return headers;
    }

    /// "1 2010/3 0" for a position: status_rozl, where it is marked, its correction number.
    QString MarkOf(int position) const
    {
        // The row is dereferenced unchecked, so the position must exist. A null column is expected
        // as empty text: a freed position reads "0 / ", and one marked into March but not yet
        // stamped with a correction number reads "1 2010/3 ", with the trailing space.
        const auto row = db::FirstRow(
            "SELECT status_rozl, rok_rozl, miesiac_rozl, nr_korekty FROM ps_rozliczenia WHERE id_rozliczenia = :0",
            position);
        return QString("%1 %2/%3 %4").arg((*row)["status_rozl"].AsString(), (*row)["rok_rozl"].AsString(),
                                          (*row)["miesiac_rozl"].AsString(), (*row)["nr_korekty"].AsString());
    }

    /// As if every report were closed with all its positions.
    static void CloseAll()
    {
        // Writes the closed state directly, past the checks of Potwierdzenie. Positions that
        // already have a correction number keep it, and the others get 0 whatever their status, so
        // that positions added later are the ones without a number.
        db::Execute("UPDATE ps_sprawozdania SET status_potw = 'Z'");
        db::Execute("UPDATE ps_rozliczenia SET nr_korekty = 0 WHERE nr_korekty IS NULL");
    }

    // SetUmowa takes the correction before the month, the reverse of this method. Events are
    // appended, so one vector can gather several closings; without a vector they are dropped. A
    // fresh report object is used each time, so other report objects in a test have to select
    // their report again.
    bool Close(int month, int correction, std::vector<ClosingEvent>* events = nullptr)
    {
        TRNSprawozdanieImpl report;
        report.SetUmowa("U1", correction, month);
        return report.Potwierdzenie([&](const ClosingEvent& event) {
            if (events)
                events->push_back(event);
        });
    }

    // June 2011 is the current month for these tests. A test changes the date by constructing
    // another FixedClock in its own scope. Being declared before the contract, this one is already
    // in force when the contract is constructed.
    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    QStringList told, asked;
};

} // namespace

TEST_F(MonthlyReport, ANewReportIsNamedAndNumberedAfterTheClosedOnes)
{
    TRNSprawozdanieImpl report;
    EXPECT_TRUE(report.NoweSprawozdanie(3, "U1", Recording()));
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM ps_sprawozdania"),
              "Sprawozdanie z realizacji umowy nr U1 za miesiąc marzec");

    // The open report blocks a second one for the same month. Once it is closed the same call
    // opens correction 1, which then blocks in its turn with a message of its own.
    EXPECT_FALSE(report.NoweSprawozdanie(3, "U1", Recording()));
    db::Execute("UPDATE ps_sprawozdania SET status_potw = 'Z'");
    EXPECT_TRUE(report.NoweSprawozdanie(3, "U1", Recording()));
    EXPECT_FALSE(report.NoweSprawozdanie(3, "U1", Recording()));
    EXPECT_EQ(told, QStringList({"Istnieje niezamknięte sprawozdanie na dany okres.",
                                 "Istnieje niezamknięta korekta nr 1 sprawozdania na dany okres"}));
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM ps_sprawozdania WHERE nr_korekty = 1"),
              "Korekta nr 1 sprawozdania z realizacji umowy nr U1 za miesiąc marzec");
}

TEST_F(MonthlyReport, ANewReportIsRefusedWithTheReason)
{
    // Each case spoils one argument, so the message identifies the check that refused. Month 13
    // gets the same answer as a missing month.
    const std::tuple<int, QString, int, QString> cases[] = {
        {0, "U1", 2010, "Brak miesiąca generacji sprawozdania na panelu wyszukiwania."},
        {3, "", 2010, "Brak numeru umowy sprawozdania na panelu wyszukiwania."},
        {3, "U9", 2010, "Brak umowy nr U9 w roku 2010"},
        {13, "U1", 2010, "Brak miesiąca generacji sprawozdania na panelu wyszukiwania."},
    };
    for (const auto& [month, number, year, refusal] : cases) {
        told.clear();
        EXPECT_FALSE(TRNSprawozdanieImpl().NoweSprawozdanie(month, number, Recording(), year));
        EXPECT_EQ(told, QStringList{refusal});
    }
    // Silently, without a way to tell.
    EXPECT_FALSE(TRNSprawozdanieImpl().NoweSprawozdanie(0, "U1", Asking::Silent()));

    // A year ahead of the clock takes only the first month of the plan; the current year no month ahead of it.
    db::Execute("UPDATE ps_plan_umow SET umowa_rok = umowa_rok");
    // Seen from November 2009, the year 2010 lies ahead: February is refused and January accepted.
    // The empty time stands for midnight, as only the date matters here.
    FixedClock early{QDateTime({2009, 11, 2}, {})};
    told.clear();
    EXPECT_FALSE(TRNSprawozdanieImpl().NoweSprawozdanie(2, "U1", Recording()));
    EXPECT_TRUE(TRNSprawozdanieImpl().NoweSprawozdanie(1, "U1", Recording()));
    // Takes over from the earlier clock for the rest of the test. April is now one month ahead of
    // the current one and is refused.
    FixedClock march{QDateTime({2010, 3, 10}, {})};
    EXPECT_FALSE(TRNSprawozdanieImpl().NoweSprawozdanie(4, "U1", Recording()));
    EXPECT_EQ(told, QStringList({"Miesiąc generacji sprawozdania poza planem umowy.",
                                 "Miesiąc generacji sprawozdania w bieżącym roku nie może być z przyszłości."}));

    // In the current month, a previous month without its report is asked about; No leaves nothing.
    told.clear();
    // March is the current month and February has no report, only January has, so the question
    // comes up. Answering No makes the call return false without adding a header or a message.
    EXPECT_FALSE(TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording(false)));
    EXPECT_EQ(asked, QStringList{"Sprawozdanie za poprzedni miesiąc rozliczeniowy nie zostało wygenerowane. "
                                 "Czy chcesz kontynuować?"});
    EXPECT_EQ(Headers(), QStringList{"U1 1/0 N"});
}

TEST_F(MonthlyReport, GenerationTakesEachContractsLatestNewMonthThenCorrections)
{
    // A position already accepted and marked into February. It shows that generating a later month
    // also touches earlier positions: its mark is expected to be gone afterwards.
    const int february = contract.Add({.month = 2, .status = "Z", .markedInto = 2});
    contract.Add({.month = 3, .status = "N"});
    contract.Add({.month = 4, .status = "N"});

    TRNSprawozdanieImpl report;
    // False here means that nothing was generated, not that the call was refused; the check at the
    // end of the test that told is empty covers this run too.
    EXPECT_FALSE(report.GenerujSprawozdaniaMies(1, Recording())) << "nothing new up to January";
    EXPECT_TRUE(report.GenerujSprawozdaniaMies(4, Recording()));
    // March has a new position as well, yet there is one header for the contract, at the later
    // month, and none for March.
    EXPECT_EQ(Headers(), QStringList({"U1 4/0 N"}));
    EXPECT_EQ(MarkOf(february), "0 / ") << "an accepted position of an earlier month is marked again";
    EXPECT_FALSE(report.GenerujSprawozdaniaMies(4, Recording())) << "a second run adds nothing";

    // Closed, with new positions of April: a correction follows.
    CloseAll();
    // CloseAll has numbered the older positions, so the two added here are the ones still without
    // a report. U1 already has a closed April and gets correction 1, while U2 has no report yet
    // and starts at 5/0.
    contract.Add({.month = 4, .status = "N"});
    contract.Add({.month = 5, .status = "N", .contract = "U2"});
    EXPECT_TRUE(report.GenerujSprawozdaniaMies(5, Recording()));
    EXPECT_EQ(Headers(), QStringList({"U1 4/0 Z", "U1 4/1 N", "U2 5/0 N"}));
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM ps_sprawozdania WHERE nr_korekty = 1"),
              "Korekta nr 1 sprawozdania z realizacji umowy nr U1 za miesiąc kwiecień");

    // A correcting row of a position marked into a month that a later one follows makes that month's correction,
    // and, being new, one of the last month too.
    CloseAll();
    contract.Add({.month = 6, .status = "N"});
    EXPECT_TRUE(report.GenerujSprawozdaniaMies(6, Recording()));
    // Already reported in March with correction 0, so it does not count as new. Its report has to
    // be inserted by hand below, because the runs above went straight to April and made none for
    // March.
    const int march = contract.Add({.month = 3, .status = "P", .markedInto = 3, .correction = 0});
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty) VALUES (2010, 'U1', 3, 0)");
    CloseAll();
    // The correcting row is dated June but corrects a position of March, so one row leads to two
    // headers: 3/1 for the month of the original and 6/1 for the last reported month.
    contract.AddCorrection(march, 6);
    EXPECT_TRUE(report.GenerujSprawozdaniaMies(6, Recording()));
    EXPECT_EQ(Headers(), QStringList({"U1 3/0 Z", "U1 3/1 N", "U1 4/0 Z", "U1 4/1 Z", "U1 6/0 Z", "U1 6/1 N",
                                      "U2 5/0 Z"}));
    // Covers every run of the test, including those that returned false.
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(MonthlyReport, GenerationPassesOverALaterMonthOfCorrectingRowsAlone)
{
    // April holds nothing but the correcting row, so the report goes to March, the latest month
    // with a position of its own.
    const int march = contract.Add({.month = 3, .status = "N"});
    contract.AddCorrection(march, 4);
    EXPECT_TRUE(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(4, Recording()));
    EXPECT_EQ(Headers(), QStringList{"U1 3/0 N"});
}

TEST_F(MonthlyReport, GenerationRefusesOrAsks)
{
    EXPECT_FALSE(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(0, Recording()));
    // In the work year 2010 July is past and simply has nothing to generate, so this call returns
    // false without a message. The same month in 2011 lies ahead of the June clock and is refused
    // with one.
    EXPECT_FALSE(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(7, Recording()));
    AppCtxGeneral().SetWorkYear(2011);
    EXPECT_FALSE(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(7, Recording()));
    // June 2011 is the current month, so the state of May is asked about, and No ends the run.
    EXPECT_FALSE(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(6, Recording(false)));
    EXPECT_EQ(told, QStringList({"Brak miesiąca generacji sprawozdania na panelu wyszukiwania.",
                                 "Miesiąc generacji sprawozdania w bieżącym roku nie może być z przyszłości."}));
    EXPECT_EQ(asked, QStringList{"Poprzedni miesiąc rozliczeniowy nie został zamknięty. Czy chcesz kontynuować?"});
    AppCtxGeneral().SetWorkYear(0);
    EXPECT_FALSE(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(3, Recording()));
    EXPECT_EQ(told.last(), "Brak roku generacji sprawozdania.");
}

TEST_F(MonthlyReport, ClosingStampsTheConfirmedAndFreesOnlyItsOwnContractsRejected)
{
    // The four positions of U1 differ in status alone. Closing stamps P with the correction
    // number, clears the marks of Z and B, and leaves N marked but unnumbered. The Z position of
    // U2 shares the month and must stay as it is.
    const int confirmed = contract.Add({.month = 3, .status = "P", .markedInto = 3});
    const int accepted = contract.Add({.month = 3, .status = "Z", .markedInto = 3});
    const int rejected = contract.Add({.month = 3, .status = "B", .markedInto = 3});
    const int fresh = contract.Add({.month = 3, .status = "N", .markedInto = 3});
    const int otherContracts = contract.Add({.month = 3, .status = "Z", .markedInto = 3, .contract = "U2"});
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U2", Recording());

    std::vector<ClosingEvent> events;
    EXPECT_TRUE(Close(3, 0, &events));
    EXPECT_EQ(MarkOf(confirmed), "1 2010/3 0");
    EXPECT_EQ(MarkOf(accepted), "0 / ");
    EXPECT_EQ(MarkOf(rejected), "0 / ");
    EXPECT_EQ(MarkOf(fresh), "1 2010/3 ");
    EXPECT_EQ(MarkOf(otherContracts), "1 2010/3 ") << "the open report of U2 keeps it";
    EXPECT_EQ(Headers(), QStringList({"U1 3/0 Z", "U2 3/0 N"}));
    // A single progress step of 1 out of 1 is expected, although four positions of U1 are marked
    // into March; then comes the event that ends the closing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ClosingEvent::Kind::Progress);
    EXPECT_EQ(std::pair(events[0].current, events[0].total), std::pair(1, 1));
    EXPECT_EQ(events[1].kind, ClosingEvent::Kind::Done);

    // Inside a caller's transaction the commit is the caller's.
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
    contract.Add({.month = 3, .status = "P", .markedInto = 3});
    // With a transaction already open, the closing writes its changes but returns false, because
    // they are not committed yet. The status read below is already Z, so false alone does not mean
    // that the closing was refused.
    db::Transaction transaction;
    EXPECT_FALSE(Close(3, 1));
    EXPECT_EQ(db::Scalar<QString>("SELECT status_potw FROM ps_sprawozdania WHERE umowa_nr = 'U1' AND nr_korekty = 1"),
              "Z");
}

TEST_F(MonthlyReport, ClosingFreesThePositionsWhoseShareOfTheMonthIsRejectedOrAccepted)
{
    // Adds a position's share of March 2010. It carries two statuses, one for the position itself
    // and one for the rows that correct it, and closing March goes by these instead of the
    // position's own status.
    const auto share = [](int position, const char* status, const char* correctingStatus) {
        db::Execute("INSERT INTO ps_rozliczenia_roz (id_rozliczenia, rok_rozl, miesiac_rozl, lb_jedn_rozlicz, "
                    "status_potw, status_potw_k) VALUES (:0, 2010, 3, 1, :1, :2)",
                    position, status, correctingStatus);
    };
    const int confirmed = contract.Add({.month = 3, .status = "P", .markedInto = 3});
    // Marked into February, its share of March rejected.
    const int rejectedShare = contract.Add({.month = 2, .status = "P", .markedInto = 2});
    // The position itself is confirmed and marked into another month, yet the rejected share is
    // enough to clear its mark when March is closed.
    share(rejectedShare, "B", "P");
    // Accepted itself, its share of March confirmed.
    const int confirmedShare = contract.Add({.month = 3, .status = "Z", .markedInto = 3});
    // Without the share, status Z would free this position. The confirmed share keeps its mark,
    // but no correction number is stamped on it.
    share(confirmedShare, "P", "P");
    // A correcting row marked into March goes by the share's status of corrections.
    const int corrected = contract.Add({.month = 2, .status = "P", .markedInto = 2, .correction = 0});
    // The share belongs to the corrected position, whose own status there is P, so that position
    // keeps its February mark. The second status, Z, applies to the correcting row and frees it
    // although that row is itself P.
    share(corrected, "P", "Z");
    const int correcting = contract.AddCorrection(corrected, 3, "P");
    // The correcting row has to be marked into March by hand for the closing to take it up.
    // Freeing it clears the mark but leaves its correction number, hence "0 / 0" below.
    db::Execute(
        "UPDATE ps_rozliczenia SET status_rozl = '1', rok_rozl = 2010, miesiac_rozl = 3 WHERE id_rozliczenia = :0",
        correcting);
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());

    EXPECT_TRUE(Close(3, 0));
    EXPECT_EQ(MarkOf(confirmed), "1 2010/3 0");
    EXPECT_EQ(MarkOf(rejectedShare), "0 / ");
    EXPECT_EQ(MarkOf(confirmedShare), "1 2010/3 ");
    EXPECT_EQ(MarkOf(corrected), "1 2010/2 0");
    EXPECT_EQ(MarkOf(correcting), "0 / 0");
}

TEST_F(MonthlyReport, ClosingRefusesBeforeWritingAnything)
{
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
    // A rejected position alone gives the closing nothing to confirm. Each following step removes
    // the last obstacle and sets up the next, and the events of all four attempts gather in one
    // vector.
    contract.Add({.month = 3, .status = "B", .markedInto = 3});
    std::vector<ClosingEvent> events;
    EXPECT_FALSE(Close(3, 0, &events));
    // A confirmed position is added as well, so the missing confirmation is no longer the reason;
    // the position still in status W now blocks the closing.
    const int sent = contract.Add({.month = 3, .status = "W", .markedInto = 3});
    contract.Add({.month = 3, .status = "P", .markedInto = 3});
    EXPECT_FALSE(Close(3, 0, &events));
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P' WHERE id_rozliczenia = :0", sent);
    // An open correction beside an open base report blocks both ways: the correction because the
    // base is open, and the base because the correction is.
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw) "
                "VALUES (2010, 'U1', 3, 1, 'N')");
    EXPECT_FALSE(Close(3, 1, &events));
    EXPECT_FALSE(Close(3, 0, &events));
    QStringList messages;
    for (const ClosingEvent& event : events) {
        EXPECT_EQ(event.kind, ClosingEvent::Kind::Error);
        messages << event.message;
    }
    EXPECT_EQ(messages,
              QStringList({"Brak poprawnie potwierdzonych pozycji na zamykanym sprawozdaniu.",
                           "Istnieją wysłane pozycje na zamykanym sprawozdaniu.",
                           "Nie można zamknąć korekty sprawozdania, ponieważ sprawozdanie nie zostało zamknięte.",
                           "Nie można zamknąć korekty sprawozdania, ponieważ korekta nr: 1 sprawozdania nie została "
                           "zamknięta."}));
    // None of the refused closings may have numbered a position, not even the confirmed ones.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE nr_korekty IS NOT NULL"), 0);
}

TEST_F(MonthlyReport, DeletingAnOpenReportFreesItsAcceptedAndRejected)
{
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
    const int accepted = contract.Add({.month = 3, .status = "Z", .markedInto = 3});
    const int fresh = contract.Add({.month = 3, .status = "N", .markedInto = 3});
    // Deleting clears the mark of the accepted position, as closing does, while the new one stays
    // marked into March.
    EXPECT_TRUE(TRNSprawozdanieImpl().UsunSprawozdanie(2010, 3, "U1", 0, Recording()));
    EXPECT_EQ(MarkOf(accepted), "0 / ");
    EXPECT_EQ(MarkOf(fresh), "1 2010/3 ");
    EXPECT_TRUE(Headers().isEmpty());

    // The report is gone by now, and a missing report is refused with the same message as a closed
    // one.
    EXPECT_FALSE(TRNSprawozdanieImpl().UsunSprawozdanie(2010, 3, "U1", 0, Recording()));
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
    const int sent = contract.Add({.month = 3, .status = "W", .markedInto = 3});
    EXPECT_FALSE(TRNSprawozdanieImpl().UsunSprawozdanie(2010, 3, "U1", 0, Recording()));
    // Status Z no longer blocks the deletion, so the refusal that follows comes from the share
    // inserted next.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'Z' WHERE id_rozliczenia = :0", sent);
    db::Execute("INSERT INTO ps_rozliczenia_roz (id_rozliczenia, rok_rozl, miesiac_rozl, lb_jedn_rozlicz) "
                "VALUES (:0, 2010, 3, 1)",
                sent);
    EXPECT_FALSE(TRNSprawozdanieImpl().UsunSprawozdanie(2010, 3, "U1", 0, Recording()));
    EXPECT_EQ(told, QStringList({"Wybrane sprawozdanie jest już zamknięte.",
                                 "W danym okresie istnieją wysłane/potwierdzone pozycje rozliczeniowe, które nie są "
                                 "zamknięte na sprawozdaniu ",
                                 "W danym okresie istnieją cząstkowe pozycje rozliczeniowe"}));
}

TEST_F(MonthlyReport, DescribesTheSelectedReport)
{
    TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
    TRNSprawozdanieImpl report;
    report.SetUmowa("U1", 0, 3);
    EXPECT_EQ(report.GetKorektaOpis(), "Sprawozdanie podstawowe otwarte. Wydruk na podstawie wszystkich pozycji. ");
    // Limiting the figures to confirmed positions changes only the second sentence of the text for
    // an open report.
    report.SetbPotwierdzenia(true);
    EXPECT_EQ(report.GetKorektaOpis(), "Sprawozdanie podstawowe otwarte.  Wydruk na podstawie pozycji potwierdzonych. ");

    contract.Add({.month = 3, .status = "P", .markedInto = 3});
    ASSERT_TRUE(Close(3, 0));
    // Sets a known closing date, so the expected text does not depend on the moment of closing.
    db::Execute("UPDATE ps_sprawozdania SET data_potw = '2010-04-05 10:00'");
    // The report was closed through another object, so it is selected again before its state is
    // read.
    report.SetUmowa("U1", 0, 3);
    EXPECT_TRUE(report.GetSprawZamkniete());
    EXPECT_EQ(report.GetKorektaOpis(), "Sprawozdanie podstawowe zamknięte dnia: 05.04.2010");
    // Added after the selection and without selecting again: the description looks at the
    // positions when it is asked for. One rejected position carrying the report's number is enough
    // for the added remark.
    contract.Add({.month = 3, .status = "B", .correction = 0});
    EXPECT_EQ(report.GetKorektaOpis(),
              "Sprawozdanie podstawowe zamknięte dnia: 05.04.2010, błędnie potwierdzone zamknięcie sprawozdania.");

    // With -1 in place of a correction number the text speaks of the corrections as a whole, and
    // here there are none.
    report.SetUmowa("U1", -1, 3);
    EXPECT_EQ(report.GetKorektaOpis(), "Brak korekt do sprawozdania. Sprawozdanie zamknięte dnia 05.04.2010, "
                                       "błędnie potwierdzone zamknięcie sprawozdania.");
    report.SetUmowa("U1", 0, 4);
    EXPECT_FALSE(report.GetSprawZamkniete()) << "a report that is not there is open";
    // Under this settlement model the description is empty, even for the report just described as
    // closed.
    db::Execute("UPDATE ps_umowy SET model_rozl = 1 WHERE umowa_nr = 'U1'");
    report.SetUmowa("U1", 0, 3);
    EXPECT_EQ(report.GetKorektaOpis(), "");
}

TEST_F(MonthlyReport, FiguresOfAPlanPosition)
{
    // January's external execution of 4 units worth 40 is taken off the plan. The figures fit a
    // plan of 10 units a month at 10 each: 12 * 10 - 4 = 116 for the year and 3 * 10 - 4 = 26 up
    // to March, with values 1200 - 40 = 1160 and 300 - 40 = 260.
    db::Execute("INSERT INTO ps_real_wyk_zewn VALUES (2010, 'U1', 1, 'P1', 4, 40)");
    TRNSprawozdanieImpl report;
    report.SetUmowa("U1", 0, 3);
    EXPECT_EQ(report.GetLiczWartSwiadRok("P1"), (Figures{116, 1160}));
    EXPECT_EQ(report.GetLiczWartSwiadNar("P1"), (Figures{26, 260}));
    // An item not in the plan gives zeros, not a failure.
    EXPECT_EQ(report.GetLiczWartSwiadRok("P9"), (Figures{0, 0}));

    // The month's open report counts the positions not yet marked; once April is reported, no longer.
    contract.Add({.month = 3, .status = "P", .markedInto = 3, .quantity = 2});
    // Confirmed in February but never marked. March counts it while it is the latest report, 2 + 1
    // = 3; once April has a header, March is left with its own 2. The 5 already reported in
    // February stay out of both.
    contract.Add({.month = 2, .status = "P", .quantity = 1});
    contract.Add({.month = 2, .status = "P", .markedInto = 2, .quantity = 5, .correction = 0});
    EXPECT_EQ(report.GetLiczbaWykonMies("P1"), (Figures{3, 30}));
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty) VALUES (2010, 'U1', 4, 0)");
    report.SetUmowa("U1", 0, 3);
    EXPECT_EQ(report.GetLiczbaWykonMies("P1"), (Figures{2, 20}));
    report.SetbPotwierdzenia(true);
    EXPECT_EQ(report.GetLiczbaWykonMies("P1"), (Figures{2, 20}));
    EXPECT_EQ(report.GetLiczWartWykonNar("P1"), (Figures{5, 50})) << "February's reported position";
}

TEST_F(MonthlyReport, TheMonthTakesTheCorrectionsOfPositionsSettledInIt)
{
    // A position settled in March and its correcting row: it belongs to March, not to January.
    const int march = contract.Add({.month = 3, .status = "P", .markedInto = 3, .quantity = 2, .correction = 0});
    const int january = contract.Add({.month = 1, .status = "P", .markedInto = 1, .quantity = 3, .correction = 0});
    // Both correcting rows are dated March, so only the month in which the original was settled
    // tells them apart.
    contract.AddCorrection(march, 3, "P");
    contract.AddCorrection(january, 3, "P");
    TRNSprawozdanieImpl report;
    report.SetUmowa("U1", -1, 3);
    EXPECT_EQ(report.GetLiczbaWykonMies("P1"), (Figures{0, 0}));
}

TEST(ReportFunctions, TextHelpers)
{
    // The word goes together with one space on each side, so two of the three leading spaces
    // remain. Text without a leading "and" comes back unchanged, its space included.
    EXPECT_EQ(TRozlRapFun::StripLeadingAnd("   and pr.x = 1"), "  pr.x = 1");
    EXPECT_EQ(TRozlRapFun::StripLeadingAnd(" pr.x = 1"), " pr.x = 1");
    EXPECT_EQ(TRozlRapFun::GetMonthName(13, 2010, true), "");
    EXPECT_EQ(TRozlRapFun::GetMonthName(3, 2010, true), "marzec 2010");
    EXPECT_EQ(TRozlRapFun::FormatNumberText("1234.5", 2), "1 234,50");
    // Text that is not a number passes through as it is.
    EXPECT_EQ(TRozlRapFun::FormatNumberText("abc", 2), "abc");
    TStructuredData data = TStructuredData::CreateRecord("p", {{"n", "12"}, {"i", 12}, {"b", true}});
    // A number held as text is not converted: the integer getter answers -1, while the text getter
    // below still returns it.
    EXPECT_EQ(TRozlRapFun::GetParamInt(data, "n"), -1);
    EXPECT_EQ(TRozlRapFun::GetParamInt(data, "i"), 12);
    EXPECT_TRUE(TRozlRapFun::GetParamBool(data, "b"));
    EXPECT_FALSE(TRozlRapFun::GetParamBool(data, "x"));
    EXPECT_EQ(TRozlRapFun::GetParamStr(data, "n"), "12");
}

TEST_F(MonthlyReport, ReportFunctionsBuildTheConditionsOfTheSelection)
{
    TRozlRapFun functions;
    // The quote in the contract number checks the escaping: it must come out as a backslash and a
    // quote inside an E'' literal, or it would end the string early.
    functions.Setup("U'1", 0, 3, false, false);
    // A base report has no earlier corrections, so the condition is one that no row meets.
    EXPECT_EQ(functions.GetEarlierCorrectionsWhere(), " and 1 = 2 ");
    EXPECT_EQ(functions.GetTemplateFilter("  "), "");
    EXPECT_THAT(functions.GetTemplateFilter("12").toStdString(),
                testing::HasSubstr("EXISTS (SELECT 1 FROM ps_szablon_rach_poz szp"));
    EXPECT_EQ(functions.GetPositionsSource("SELECT * FROM V_PS_ROZLICZENIA_ARCH PR"), "SELECT * FROM ps_rozliczenia pr");
    EXPECT_THAT(functions.GetContractUpToMonthWhere().toStdString(), testing::HasSubstr("pr.UMOWA_NR = E'U\\'1'"));

    // Each condition runs, and picks the open report's positions of the month.
    functions.Setup("U1", 0, 3, false, false);
    const int marked = contract.Add({.month = 3, .status = "P", .markedInto = 3});
    contract.Add({.month = 3, .status = "P", .markedInto = 2});
    // The conditions begin with " and " and refer to the alias pr, so they need "WHERE true"
    // before them and that alias on the table. The join is always added, as a condition may refer
    // to the split rows.
    const auto picked = [&](const QString& condition) {
        return db::Column<int>(db::Statement("SELECT pr.id_rozliczenia FROM ps_rozliczenia pr"
                                             + functions.GetSplitJoinForMonth() + " WHERE true" + condition));
    };
    // Both positions belong to March, but the second is marked into February, so it counts up to
    // the month and not in it.
    EXPECT_EQ(picked(functions.GetSettledInMonthWhere()), std::vector{marked});
    EXPECT_EQ(picked(functions.GetSettledUpToMonthWhere()).size(), 2u);
    EXPECT_EQ(picked(functions.GetContractUpToMonthWhere()).size(), 2u);
}

TEST_F(MonthlyReport, TheMainDiagnosisOfAVisitIsTheFinalMainOneOrTheCancerBehindChemotherapy)
{
    db::Execute(R"(
        INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa)
        VALUES ('ICD10', 'Z51.1', 'Chemioterapia'), ('ICD10', 'C50.1', 'Nowotwór piersi'), ('ICD10', 'I10', 'Nadciśnienie'),
               ('ICD10', 'J01', 'Zapalenie zatok')
        ON CONFLICT DO NOTHING)");
    // Replaces all diagnoses of the one visit before each question, so the cases do not mix. A row
    // gives the kind of diagnosis, its code and its flag, in that order.
    const auto diagnoses = [&](const QString& rows) {
        db::Execute("DELETE FROM chor_rozp WHERE id_opi = :0", contract.visit);
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor) SELECT :0, e, k, z FROM (VALUES "
                        + rows + ") d (e, k, z)",
                    contract.visit);
        return TRozlRapFun::GetMainIcd10OfVisit(contract.visit);
    };
    // The ROKON row wins although it is flagged DOD and the ROSKI row is flagged ZAS: the kind is
    // weighed before the flag.
    EXPECT_EQ(diagnoses("('ROSKI', 'J01', 'ZAS'), ('ROKON', 'I10', 'DOD')"), "I10");
    EXPECT_EQ(diagnoses("('ROKON', 'I10', 'DOD'), ('ROKON', 'J01', 'ZAS')"), "J01");
    // Behind Z51.1 the cancer code is taken even from a ROSKI row flagged DOD. With no cancer
    // code, as in the next case, the answer is empty, neither Z51.1 nor the other diagnosis.
    EXPECT_EQ(diagnoses("('ROKON', 'Z51.1', 'ZAS'), ('ROSKI', 'C50.1', 'DOD')"), "C50.1");
    EXPECT_EQ(diagnoses("('ROKON', 'Z51.1', 'ZAS'), ('ROKON', 'I10', 'DOD')"), "");
}

/// Closing loses each of its statements in turn: cut before it, its reply lost, and its reply lost where the desk
/// cannot ask the server. The report is closed whole or not at all; the desk hears it closed only when it is, and
/// hears it not closed only when it is not; closing again closes it once or says that it is closed already.
TEST_F(MonthlyReport, AClosingThatLosesAStatementTellsTheTruthAndClosingAgainClosesOnce)
{
    // Gives each run the same start, with positions to stamp and positions to free, so a half-done
    // closing would show in the state.
    const auto reset = [&] {
        db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_sprawozdania");
        TRNSprawozdanieImpl().NoweSprawozdanie(3, "U1", Recording());
        contract.Add({.month = 3, .status = "P", .markedInto = 3});
        contract.Add({.month = 3, .status = "P", .markedInto = 3});
        contract.Add({.month = 3, .status = "Z", .markedInto = 3});
        contract.Add({.month = 3, .status = "B", .markedInto = 3});
    };
    // Leaves out the ids and the exact closing time, which differ from run to run; otherwise the
    // states of two runs could not be compared.
    const auto state = [] {
        return RowsText("SELECT status_rozl, miesiac_rozl, nr_korekty FROM ps_rozliczenia ORDER BY id_rozliczenia") +
               " / " + RowsText("SELECT status_potw, data_potw IS NULL FROM ps_sprawozdania");
    };
    struct Told {
        bool closed = false;
        std::vector<ClosingEvent::Kind> kinds;
        QStringList messages;
        // Stays empty unless Potwierdzenie threw. A lost connection is expected both as an event
        // and as an exception, so a run can fill this and kinds together.
        std::optional<db::ConnectionError::Fate> lost;
        /// The window could not read the report, and never began to close it.
        bool unread = false;
    };
    const auto close = [] {
        Told told;
        TRNSprawozdanieImpl report;
        try {
            // Selecting the report reads the database too, so it is caught apart: a failure here
            // comes before any closing has begun.
            report.SetUmowa("U1", 0, 3);
        } catch (const db::ConnectionError&) {
            told.unread = true;
            return told;
        }
        try {
            told.closed = report.Potwierdzenie([&](const ClosingEvent& event) {
                if (event.kind == ClosingEvent::Kind::Progress)
                    return;
                told.kinds.push_back(event.kind);
                told.messages << event.message;
            });
        } catch (const db::ConnectionError& error) {
            told.lost = error.GetFate();
            told.messages << error.Message();
        }
        return told;
    };

    // Once, so that what a closing reads only once is in memory.
    reset();
    close();
    reset();
    const QString before = state();
    const QStringList statements = StatementsOf([&] { ASSERT_TRUE(close().closed); });
    const QString after = state();
    // If closing changed nothing, the comparisons below would hold without proving anything.
    ASSERT_NE(before, after);
    int unsureRuns = 0;
    ForEachLoss(statements, [&](Loss loss, int statement) {
        reset();
        Told told;
        ASSERT_TRUE(LosingStatement(loss, statement, [&] { told = close(); }));
        const QString now = state();
        const QString heard = told.messages.join(" | ");
        // Nothing between the two states is allowed, whichever statement was lost.
        ASSERT_TRUE(now == before || now == after) << now;
        const bool unsure = told.kinds == std::vector{ClosingEvent::Kind::Unconfirmed};
        if (told.unread) {
            EXPECT_EQ(loss, Loss::ReplyLostUnasked) << "only a read that cannot be sent again fails";
            EXPECT_EQ(now, before);
        } else if (unsure) {
            ++unsureRuns;
            EXPECT_EQ(told.lost, db::ConnectionError::Fate::Unconfirmed);
            // Statements are counted from one here, hence the subtraction.
            EXPECT_TRUE(loss == Loss::ReplyLostUnasked && statements[statement - 1] == "COMMIT")
                << "only a commit whose fate the desk could not ask leaves it unsure";
        } else if (now == after) {
            // Reached also when the reply to the commit was lost but the outcome could be asked:
            // the closing is stored and must be told as a plain success.
            EXPECT_TRUE(told.closed) << heard.toStdString();
            EXPECT_EQ(told.kinds, std::vector{ClosingEvent::Kind::Done});
        } else {
            EXPECT_FALSE(told.closed);
            EXPECT_EQ(told.kinds, std::vector{ClosingEvent::Kind::Error}) << heard.toStdString();
            EXPECT_EQ(told.lost, db::ConnectionError::Fate::NotStored) << heard.toStdString();
        }

        // This second closing runs with no loss. It returns true either way; the kind of event
        // tells whether it did the work or found it done, and the final state must be the same in
        // both cases.
        const Told again = close();
        EXPECT_TRUE(again.closed) << again.messages.join(" | ").toStdString();
        EXPECT_EQ(again.kinds, std::vector{now == after ? ClosingEvent::Kind::AlreadyClosed
                                                        : ClosingEvent::Kind::Done});
        EXPECT_EQ(again.messages.value(0), now == after ? "Wybrane sprawozdanie jest już zamknięte." : "END");
        EXPECT_EQ(state(), after);
    });
    // Guards the unsure branch itself: had no run reached it, its expectations would never have
    // been checked.
    EXPECT_EQ(unsureRuns, 1) << "the closing's commit, its fate not asked";
}
