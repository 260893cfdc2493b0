/*
 * Checks the commercial summary forms against amounts that the database works out for the same
 * services. The fixture provides a logged-on user and a visit; a test adds services or receipts,
 * shifts dates by plain SQL, opens a form and compares its grid and footer with the query's
 * result. The last two tests go below the forms, to the visit date kept in each service and to
 * sums worked out in the background.
 */
#include "billing.h"
#include "commercial/forms/summaries/summaries.h"
#include "commercial/package.h"
#include "data/datasets/dataset_routines.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "support/screens/logged_on.h"

#include <functional>

namespace {

// `user` stands before `visit` because members are built in this order and destroyed in reverse,
// so the visit exists only while the user does.
class Summaries : public DemoTest {
protected:
    LoggedOnUser user{{TPF_Komercja}};
    CommercialVisit visit;
};

} // namespace

TEST_F(Summaries, SumTheWholeSelectionAndTakeTheLastDayWhole)
{
    const int receipt = visit.PayByReceipt({visit.AddService("PORADA"), visit.AddService("EKG")});
    const int late = visit.PayByReceipt({visit.AddService("ZASW")});
    const QDate today = Today();
    // 23:59 on the last day lies after that day's midnight, so a period ending at the bare date
    // would miss this receipt. No dates are typed in: the form's own starting period has to reach
    // the end of the month.
    const QDate last(today.year(), today.month(), today.daysInMonth());
    db::Execute("UPDATE opieka_platnosci SET data_wpisu = :1 WHERE id_platnosci = :0", late,
                QDateTime(last, QTime(23, 59)));
    const QString receipts = db::Scalar<QString>(R"(
        SELECT to_char(sum(w.krotnosc * w.oplata_pac), 'FM999G990D00')
          FROM opieka_wyk_uslugi w WHERE w.id_platnosci IN (:0, :1))",
                                                 receipt, late);

    auto list = OpenForm<TfKomZestawienieParagonow>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(list.Grid().RowCount(), 2);
    // The server's "1,234.50" becomes "1234,50". The commas must go first; if the point were
    // replaced before that, the decimal sign would be removed too.
    EXPECT_EQ(list->SumText("kwota").remove(' '), QString(receipts).remove(',').replace('.', ','));

    // Moved into the next month, it leaves the period.
    db::Execute("UPDATE opieka_platnosci SET data_wpisu = :1 WHERE id_platnosci = :0", late,
                QDateTime(last.addDays(1), QTime(0, 0)));
    list.Press("F3");
    EXPECT_EQ(list.Grid().RowCount(), 1);
    EXPECT_EQ(list->SumText("kwota").remove(' '), db::Scalar<QString>(R"(
                  SELECT replace(to_char(sum(w.krotnosc * w.oplata_pac), 'FM999990D00'), '.', ',')
                    FROM opieka_wyk_uslugi w WHERE w.id_platnosci = :0)",
                                                                      receipt));

    // The service paid on the moved receipt still counts, as this form goes by the visit's date
    // and not the payment's. The bound is a minimum, so other services in the period do no harm.
    auto services = OpenForm<TfKomZestawienieSwiadczen>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_GE(services.Grid().RowCount(), 3);
    EXPECT_EQ(services->SumText("sum_cena"), services->SumText("sum_oplata_pac"));
    EXPECT_EQ(services->SumText("sum_oplata_kontr"), "0,00");

    auto refunds = OpenForm<TfKomZestawienieZwrotow>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(refunds.Grid().RowCount(), 0);
    EXPECT_EQ(refunds->SumText("kwota"), "0,00");
}

namespace {

/// A sum as the footer shows it.
QString Amount(const QString& sql, int first, int second)
{
    // `sql` is pasted into the statement, so it must be an aggregate over the alias `w`. The
    // pattern has no group separator: 1240.5 gives "1240,50", and callers strip the footer's
    // spaces to match.
    return db::Scalar<QString>("SELECT replace(to_char(" + sql + ", 'FM999999990D00'), '.', ',') FROM opieka_wyk_uslugi w"
                               " WHERE w.id_wyk_uslugi IN (:0, :1)",
                               first, second);
}

} // namespace

// Services belong to visits of every kind, not only commercial ones: the contract's service of a visit of the public
// payer counts, one of a visit's former version or of the day after the period does not.
TEST_F(Summaries, ServicesOfEveryCurrentVisitOfThePeriod)
{
    // A day this far ahead keeps other data out of the period, so whole grid columns can be
    // compared.
    const QDate day = Today().addYears(2);
    const auto moveTo = [&](int visitId, int hour) {
        db::Execute("UPDATE opieka SET dt_od = :1, dt_do = :1 WHERE id_opi = :0", visitId,
                    QDateTime(day, QTime(hour, 0)));
    };
    const int doctor = db::Scalar<int>("SELECT min(kod) FROM dbap_uzytkownicy WHERE nazwisko IS NOT NULL");
    db::Execute("UPDATE opieka SET id_lek_prow = :1 WHERE id_opi = :0", visit.visit, doctor);
    moveTo(visit.visit, 10);
    const int consultation = visit.AddService("PORADA", "N", 2);

    const std::vector<int> others = db::Column<int>(
        "SELECT id_opi FROM opieka WHERE id_opi <> :0 AND czy_aktualna ORDER BY id_opi LIMIT 3", visit.visit);
    ASSERT_EQ(others.size(), 3u);
    // With multiplicity 3, the patient's 20 and the contract's 80 bring 60 and 240 to the sums.
    const auto contractService = [](int visitId) {
        return db::Scalar<int>(R"(
            INSERT INTO opieka_wyk_uslugi (id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac, oplata_kontr,
                                           krotnosc, status_platnosci_pac)
            SELECT :0, min(id_uslugi), 'K', 100, 20, 20, 80, 3, 'N' FROM kom_uslugi RETURNING id_wyk_uslugi)",
                               visitId);
    };
    // With no unit and no performer the row must still appear, with empty cells; an inner join to
    // either would lose it.
    db::Execute("UPDATE opieka SET czy_komercyjna = false, idk_jos = NULL, id_lek_prow = NULL WHERE id_opi = :0",
                others[0]);
    moveTo(others[0], 9);
    const int publicVisit = contractService(others[0]);
    // The visit lies within the period and gets its service while still current, so only the
    // withdrawal that follows can exclude it.
    moveTo(others[1], 11);
    contractService(others[1]);
    db::Execute("UPDATE opieka SET czy_aktualna = false WHERE id_opi = :0", others[1]);
    db::Execute("UPDATE opieka SET dt_od = :1 WHERE id_opi = :0", others[2], QDateTime(day.addDays(1), QTime(0, 0)));
    contractService(others[2]);

    auto services = OpenForm<TfKomZestawienieSwiadczen>({.start = Op::Refresh, .allow = Op::Refresh});
    services.Fill("od", FormatDate(day)).Fill("do", FormatDate(day)).Press("F3");
    const QString cell = db::Scalar<QString>("SELECT nazwa FROM jos WHERE idk_jos = '1'");
    const QString name = db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM dbap_uzytkownicy WHERE kod = :0",
                                             doctor);
    EXPECT_EQ(services.Grid().Column("Krotność"), QStringList({"2", "3"}));
    EXPECT_EQ(services.Grid().Column("Komórka org."), QStringList({cell, ""}));
    EXPECT_EQ(services.Grid().Column("Realizujący"), QStringList({name, ""}));
    EXPECT_EQ(services->SumText("sum_oplata_pac").remove(' '),
              Amount("sum(w.krotnosc * w.oplata_pac)", consultation, publicVisit));
    EXPECT_EQ(services->SumText("sum_oplata_kontr").remove(' '), "240,00");
    // A number plus NULL is NULL in SQL, so without `coalesce` a service lacking one part would
    // lose its other part from the expected sum.
    EXPECT_EQ(services->SumText("sum_cena").remove(' '),
              Amount("sum(w.krotnosc * (coalesce(w.oplata_pac, 0) + coalesce(w.oplata_kontr, 0)))", consultation,
                     publicVisit));
}

// The summary, a contract's realisation and its bill find a period's services by the date that each keeps of its
// visit: whoever writes the service or the visit, that date is the current visit's start, and none for a withdrawn one.
TEST_F(Summaries, AServiceKeepsTheDateOfItsCurrentVisit)
{
    const int consultation = visit.AddService("PORADA");
    const int ecg = visit.AddService("EKG");
    const int other =
        db::Scalar<int>("SELECT min(id_opi) FROM opieka WHERE id_opi <> :0 AND czy_aktualna", visit.visit);
    const auto ofVisit = [&](const char* sql) { return [=, this] { db::Execute(sql, visit.visit); }; };
    // The order matters, as each step starts from what the previous one left: the visit is
    // withdrawn, moved and only then restored. Since the consultation has gone to the other visit
    // by then, the last step changes two visits with services in one statement.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"new services", [] {}},
        {"the visit moved to another day",
         ofVisit("UPDATE opieka SET dt_od = dt_od - interval '3 days 2 hours' WHERE id_opi = :0")},
        {"a service moved to another visit",
         [&] {
             db::Execute("UPDATE opieka_wyk_uslugi SET id_opi = :1 WHERE id_wyk_uslugi = :0", consultation, other);
         }},
        {"a date written into a service",
         ofVisit("UPDATE opieka_wyk_uslugi SET dt_wizyty = DATE '2001-01-01' WHERE id_opi = :0")},
        {"the visit withdrawn", ofVisit("UPDATE opieka SET czy_aktualna = false WHERE id_opi = :0")},
        {"the withdrawn visit moved", ofVisit("UPDATE opieka SET dt_od = dt_od + interval '1 day' WHERE id_opi = :0")},
        {"the visit restored", ofVisit("UPDATE opieka SET czy_aktualna = true WHERE id_opi = :0")},
        {"both visits moved at once",
         [&] {
             db::Execute("UPDATE opieka SET dt_od = dt_od + interval '1 hour' WHERE id_opi IN (:0, :1)", visit.visit,
                         other);
         }},
    };
    for (const auto& [change, make] : changes) {
        make();
        // Counts wrong dates in the whole table. The CASE has no ELSE, so a withdrawn visit gives
        // NULL; IS DISTINCT FROM takes two NULLs as equal and a NULL beside a date as different, a
        // mismatch that `<>` would let pass.
        EXPECT_EQ(db::Scalar<int>(R"(
            SELECT count(*) FROM opieka_wyk_uslugi w JOIN opieka o USING (id_opi)
             WHERE w.dt_wizyty IS DISTINCT FROM CASE WHEN o.czy_aktualna THEN o.dt_od END)"),
                  0)
            << change;
    }
    // A join that finds no rows would also count zero, so one service is compared with its visit
    // directly.
    EXPECT_EQ(db::Scalar<QDateTime>("SELECT dt_wizyty FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :0", ecg),
              db::Scalar<QDateTime>("SELECT dt_od FROM opieka WHERE id_opi = :0", visit.visit));
}

// The sums are worked out by the server while the rows are shown: a statement sent meanwhile waits for them, and a sum
// that the server refuses is told each time it is asked for, not shown as nothing.
TEST_F(Summaries, SumsAheadAreWaitedForAndTellTheirFailure)
{
    Dataset rows;
    rows.OpenWith("SELECT n AS wartosc, 'x' || n AS opis FROM generate_series(1, 200000) n", {});
    SumsAhead sums(rows, {"wartosc"});
    EXPECT_EQ(db::Scalar<int>("SELECT 1"), 1);
    // 200000 × 200001 / 2.
    EXPECT_EQ(sums.Wait().at("wartosc"), Decimal(20000100000LL));

    SumsAhead refused(rows, {"opis"});
    EXPECT_THROW(refused.Wait(), db::DatabaseError);
    // The failure is kept, not used up by the first call; the query below shows that the
    // connection still works after it.
    EXPECT_THROW(refused.Wait(), db::DatabaseError);
    EXPECT_EQ(db::Scalar<int>("SELECT 2"), 2);
}
