/*
 * Opens, closes and deletes the monthly settlement reports of a contract and words their state for
 * a printout. The report rows hold the open or closed state. The positions carry the month they
 * are marked into and, once a closing stamps them, the number of their report; most queries here
 * look for positions without that stamp. The generating and deleting methods take the contract and
 * month as arguments, whereas Potwierdzenie and GetKorektaOpis work on the selection that SetUmowa
 * stored, so it has to be called first. Refusals and questions go through Asking, those of a
 * closing through its event callback.
 */
#include "settlement/logic/reports/monthly_report.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace TRNSprawozdanie;

namespace {

/// The positions whose numbers a closing stamps with one statement.
constexpr int kClosingBatch = 500;

int WorkYear()
{
    return AppCtxGeneral().GetWorkYear();
}

// Answers false so that a caller can tell the reason and leave in one `return`. Without a `tell`
// callback the refusal is silent and the answer is the same.
bool Refuse(const Asking& asking, const QString& text)
{
    if (asking.tell)
        asking.tell(text);
    return false;
}

// A missing `ask` callback counts as "no": a run with nobody to answer stops at the first question
// instead of going on unconfirmed.
bool Confirmed(const Asking& asking, const QString& question)
{
    return asking.ask && asking.ask(question);
}

/// The correction numbers of the open reports of a month, the selected one left out.
std::vector<int> OpenCorrections(int year, int month, const QString& contract, std::optional<int> except = {})
{
    // Open means any status other than 'Z', not just 'N'. Without `except` the last parameter is
    // NULL, and IS DISTINCT FROM NULL holds for every numbered report, so none is left out; a
    // plain `<>` would give NULL there and drop them all. The ascending order lets FirstOpen
    // return the lowest number.
    return db::Column<int>(R"sql(
        SELECT nr_korekty FROM ps_sprawozdania
         WHERE umowa_rok = :0 AND miesiac = :1 AND umowa_nr = :2 AND status_potw <> 'Z'
           AND nr_korekty IS DISTINCT FROM CAST(:3 AS integer)
         ORDER BY nr_korekty)sql",
                           year, month, contract, except ? Variant(*except) : Variant::Null());
}

/// The first open report that is no collective one, if any.
std::optional<int> FirstOpen(const std::vector<int>& corrections)
{
    // Negative numbers stand for collective reports and are passed over: {-1, 0, 2} gives 0, {-1}
    // gives nothing. Callers must test the optional itself and not its value, because 0, the basic
    // report, is a valid find.
    for (const int correction : corrections)
        if (correction >= 0)
            return correction;
    return std::nullopt;
}

} // namespace

Asking Asking::User()
{
    return {.tell = [](const QString& text) { TMessageBox::Info(text); },
            .ask = [](const QString& question) { return TMessageBox::Question(question); }};
}

// Selects the report that the later calls work on. What belonged to the previous selection is
// cleared before the queries, as either of them may find no row and would then leave the old date,
// status or flags in place. A negative correction selects the collective view, which has no single
// report row to read a status from.
void TRNSprawozdanieImpl::SetUmowa(const QString& contract, int correction, int month)
{
    contract_ = contract;
    correction_ = correction;
    month_ = month;
    closedAt_ = {};
    status_.clear();
    laterMonths_ = false;
    newModel_ = false;
    collective_ = correction < 0;
    const int year = WorkYear();
    if (!collective_) {
        // A report that is not there is taken as open.
        closed_ = false;
        if (const auto report = db::FirstRow(R"sql(
                SELECT status_potw, data_potw FROM ps_sprawozdania
                 WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND nr_korekty = :3)sql",
                                             year, contract, month, correction)) {
            status_ = (*report)["status_potw"].AsString();
            closedAt_ = (*report)["data_potw"].AsDateTime();
            // Any status but 'N' counts as closed here, while OpenCorrections counts any but 'Z'
            // as open. The two agree for 'N' and 'Z'; a further status value would be both at
            // once.
            closed_ = status_ != u"N";
        }
    }
    // Both flags belong to the contract and not to one report, so they are read for the collective
    // view too. `dalsze` asks whether any later month of the same contract year has a report,
    // whatever its correction number or status.
    if (const auto flags = db::FirstRow(R"sql(
            SELECT u.model_rozl = 1 AS nowy,
                   EXISTS (SELECT 1 FROM ps_sprawozdania s
                            WHERE s.umowa_rok = u.umowa_rok AND s.umowa_nr = u.umowa_nr AND s.miesiac > :2) AS dalsze
              FROM ps_umowy u WHERE u.umowa_rok = :0 AND u.umowa_nr = :1)sql",
                                        year, contract, month)) {
        newModel_ = (*flags)["nowy"].AsBool();
        laterMonths_ = (*flags)["dalsze"].AsBool();
    }
}

// Depends on `collective_`, which SetUmowa sets, so a call made before it would judge by the
// previous selection. A single report keeps the `closed_` read from its row; the collective view
// takes it from `approvedOnly_`.
void TRNSprawozdanieImpl::SetbPotwierdzenia(bool on)
{
    confirmedOnly_ = on;
    if (collective_)
        closed_ = approvedOnly_;
}

// Opens every report that is due across the contracts of the work year, up to the given month, and
// answers whether at least one was added. False therefore means a refusal, a question answered
// "no", or simply nothing to open.
bool TRNSprawozdanieImpl::GenerujSprawozdaniaMies(int month, const Asking& asking)
{
    const int year = WorkYear();
    const QDate today = Today();
    if (year == 0)
        return Refuse(asking, "Brak roku generacji sprawozdania.");
    if (month < 1 || month > 12)
        return Refuse(asking, "Brak miesiąca generacji sprawozdania na panelu wyszukiwania.");
    if (year == today.year() && today.month() < month)
        return Refuse(asking, "Miesiąc generacji sprawozdania w bieżącym roku nie może być z przyszłości.");
    // Asked just for the running month, and not for January, whose predecessor lies in another
    // contract year. The query looks at all contracts together: one report of the previous month
    // or of any later one, whatever its status, is enough to skip the question. The order of the
    // conditions keeps the query from running for past months and the question from appearing when
    // a report was found.
    if (month > 1 && year == today.year() && month == today.month()
        && !db::Exists(R"sql(
               SELECT 1 FROM ps_sprawozdania
                WHERE umowa_rok = :0 AND (miesiac > :1 OR miesiac = CAST(:2 AS integer) - 1) LIMIT 1)sql",
                       year, month, month)
        && !Confirmed(asking, "Poprzedni miesiąc rozliczeniowy nie został zamknięty. Czy chcesz kontynuować?"))
        return false;

    // Both statements share a transaction, and their order matters: the second must see the basic
    // reports just added. Take a contract last reported for month 2 with new positions in 3 and 5.
    // Run for month 6, it gets one basic report, for 5; run for month 4, one for 3. That new
    // report is 'N', so it gets no correction at once, yet a closed month 2 may still get one for
    // a correcting row. The `unmarked` step runs although the final count does not read it, as
    // PostgreSQL completes data-changing WITH parts regardless.
    return db::InTransaction([&] {
        // Basic reports: for each contract the latest month of its new positions that no report reaches yet. Its
        // accepted positions marked into earlier months go back to be marked again. The latest month is the first
        // position met backwards through the index of the unreported positions, not the maximum of all of them.
        const int basic = db::Scalar<int>(R"sql(
            WITH reported AS (
                SELECT umowa_nr, max(miesiac) AS miesiac FROM ps_sprawozdania WHERE umowa_rok = :0 GROUP BY umowa_nr),
            fresh AS (
                SELECT u.umowa_nr, r.miesiac
                  FROM ps_umowy u
                  LEFT JOIN reported s ON s.umowa_nr = u.umowa_nr
                 CROSS JOIN LATERAL (
                       SELECT r.miesiac FROM ps_rozliczenia r
                        WHERE r.umowa_rok = u.umowa_rok AND r.umowa_nr = u.umowa_nr AND r.nr_korekty IS NULL
                          AND r.fl_korekta = 'N' AND r.miesiac <= :2 AND r.miesiac > COALESCE(s.miesiac, 0)
                        ORDER BY r.miesiac DESC LIMIT 1) r
                 WHERE u.umowa_rok = :1),
            added AS (
                INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)
                SELECT CAST(:3 AS integer), umowa_nr, miesiac, 0, report_name(umowa_nr, miesiac, 0), 'N' FROM fresh
                RETURNING umowa_nr, miesiac),
            -- Sought apart through the index of the marked positions that no report holds, before the contract:
            -- joined at once, the contract's positions and the year's marked ones were read and intersected.
            unreported AS MATERIALIZED (
                SELECT id_rozliczenia, umowa_nr, miesiac_rozl FROM ps_rozliczenia
                 WHERE rok_rozl = :4 AND nr_korekty IS NULL AND miesiac_rozl < (SELECT max(miesiac) FROM added)
                   AND status_potw = 'Z' AND status_rozl <> '0'),
            unmarked AS (
                UPDATE ps_rozliczenia r SET status_rozl = '0', rok_rozl = NULL, miesiac_rozl = NULL
                  FROM added a
                  JOIN unreported u ON u.umowa_nr = a.umowa_nr AND u.miesiac_rozl < a.miesiac
                 WHERE r.id_rozliczenia = u.id_rozliczenia
                   AND r.umowa_nr = a.umowa_nr AND r.status_potw = 'Z' AND r.status_rozl <> '0' AND r.rok_rozl = :5
                   AND r.miesiac_rozl < a.miesiac AND r.nr_korekty IS NULL
                RETURNING 1)
            SELECT count(*) FROM added)sql",
                                          year, year, month, year, year, year);

        // Corrections, where the latest report of a month is closed: of the contract's last reported month when new
        // positions came for it, and of an earlier month when a correcting row came for a position marked into it.
        const int corrections = db::Scalar<int>(R"sql(
            WITH heads AS (
                SELECT umowa_nr, miesiac, max(nr_korekty) AS nr, max(miesiac) OVER (PARTITION BY umowa_nr) AS ostatni
                  FROM ps_sprawozdania WHERE umowa_rok = :0 GROUP BY umowa_nr, miesiac),
            due AS (
                SELECT h.umowa_nr, h.miesiac, h.nr + 1 AS nr
                  FROM heads h
                  JOIN ps_sprawozdania s ON s.umowa_rok = :1 AND s.umowa_nr = h.umowa_nr AND s.miesiac = h.miesiac
                                        AND s.nr_korekty = h.nr AND s.status_potw = 'Z'
                 WHERE CASE WHEN h.miesiac = h.ostatni THEN
                           NOT EXISTS (SELECT 1 FROM ps_rozliczenia r
                                        WHERE r.umowa_rok = :2 AND r.umowa_nr = h.umowa_nr AND r.miesiac > h.miesiac)
                           AND EXISTS (SELECT 1 FROM ps_rozliczenia r
                                        WHERE r.umowa_rok = :3 AND r.umowa_nr = h.umowa_nr AND r.nr_korekty IS NULL
                                          AND (r.miesiac = h.miesiac OR (r.miesiac < h.miesiac AND r.fl_korekta = 'N')))
                       ELSE EXISTS (SELECT 1 FROM ps_rozliczenia r JOIN ps_rozliczenia k ON k.id_rozliczenia = r.id_rozl_kor
                                     WHERE r.umowa_rok = :4 AND r.umowa_nr = h.umowa_nr AND r.fl_korekta = 'T'
                                       AND r.nr_korekty IS NULL AND k.umowa_nr = h.umowa_nr AND k.rok_rozl = :5
                                       AND k.miesiac_rozl = h.miesiac) END),
            added AS (
                INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)
                SELECT CAST(:6 AS integer), umowa_nr, miesiac, nr, report_name(umowa_nr, miesiac, nr), 'N' FROM due
                RETURNING 1)
            SELECT count(*) FROM added)sql",
                                                year, year, year, year, year, year, year);
        // Moving marks back does not count by itself, since it happens just for contracts that
        // received a basic report. In the corrections, a month whose closed head is number 2
        // receives 3; a month with an open head receives nothing, so a repeated run does not pile
        // up corrections.
        return basic + corrections > 0;
    });
}

// Opens one report for one contract, with stricter checks than the bulk run: the month must lie
// within the contract's plan and have no open report. A `year` of 0 means the work year, and the
// second test catches a work year that is itself 0.
bool TRNSprawozdanieImpl::NoweSprawozdanie(int month, const QString& contract, const Asking& asking, int year)
{
    if (year == 0)
        year = WorkYear();
    if (year == 0)
        return Refuse(asking, "Brak roku generacji sprawozdania.");
    if (contract.isEmpty())
        return Refuse(asking, "Brak numeru umowy sprawozdania na panelu wyszukiwania.");
    if (month < 1 || month > 12)
        return Refuse(asking, "Brak miesiąca generacji sprawozdania na panelu wyszukiwania.");
    // A contract without plan rows is treated as planned for months 1 to 12. The GROUP BY is what
    // makes an unknown contract give no row; without it the aggregates would return one row with 1
    // and 12, and the refusal below would not be reached.
    const auto plan = db::FirstRow(R"sql(
        SELECT COALESCE(min(p.miesiac), 1) AS pierwszy, COALESCE(max(p.miesiac), 12) AS ostatni
          FROM ps_umowy u LEFT JOIN ps_plan_umow p ON p.umowa_rok = u.umowa_rok AND p.umowa_nr = u.umowa_nr
         WHERE u.umowa_rok = :0 AND u.umowa_nr = :1
         GROUP BY u.umowa_rok, u.umowa_nr)sql",
                                   year, contract);
    if (!plan)
        return Refuse(asking, Format("Brak umowy nr %s w roku %d", contract, year));
    const QDate today = Today();
    const int first = (*plan)["pierwszy"].AsInt();
    // For a contract year that has not begun, the range shrinks to the first planned month: with a
    // plan of 3 to 12, only month 3 passes. Once the year has come, the whole plan is allowed, and
    // the next check cuts off the months still ahead.
    const int last = today.year() < year ? first : (*plan)["ostatni"].AsInt();
    if (month < first || month > last)
        return Refuse(asking, "Miesiąc generacji sprawozdania poza planem umowy.");
    if (year == today.year() && month > today.month())
        return Refuse(asking, "Miesiąc generacji sprawozdania w bieżącym roku nie może być z przyszłości.");
    // The new number is the highest existing one plus one, so an earlier report must be closed
    // before the next is opened. Zero inside the optional is the basic report and gets its own
    // wording.
    if (const auto open = FirstOpen(OpenCorrections(year, month, contract)))
        return Refuse(asking, *open == 0 ? QString("Istnieje niezamknięte sprawozdanie na dany okres.")
                                         : Format("Istnieje niezamknięta korekta nr %d sprawozdania na dany okres",
                                                  *open));

    if (month >= 2 && year == today.year() && month == today.month()) {
        const auto previous = db::FirstRow(R"sql(
            SELECT EXISTS (SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac > :2) AS dalsze,
                   EXISTS (SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :3 AND umowa_nr = :4
                              AND miesiac = CAST(:5 AS integer) - 1) AS jest,
                   EXISTS (SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :6 AND umowa_nr = :7
                              AND miesiac = CAST(:8 AS integer) - 1 AND nr_korekty = 0 AND status_potw <> 'Z')
                       AS otwarty)sql",
                                           year, contract, month, year, contract, month, year, contract, month);
        // A later report of this contract makes both questions pointless. At most one of them
        // appears in a call: without a report for the previous month, `otwarty` cannot be true. It
        // looks at the basic report alone, so an open correction of the previous month raises no
        // question.
        if (!(*previous)["dalsze"].AsBool()) {
            if (!(*previous)["jest"].AsBool()
                && !Confirmed(asking, "Sprawozdanie za poprzedni miesiąc rozliczeniowy nie zostało wygenerowane. "
                                      "Czy chcesz kontynuować?"))
                return false;
            if ((*previous)["otwarty"].AsBool()
                && !Confirmed(asking, "Poprzedni miesiąc rozliczeniowy nie został zamknięty. Czy chcesz kontynuować?"))
                return false;
        }
    }

    return db::InTransaction([&] {
        // The number is worked out inside the INSERT: no reports give NULL and hence 0, reports 0
        // and 1 give 2. The aggregate has no GROUP BY, so it yields exactly one row even for an
        // empty month, and one report is inserted.
        return db::Execute(R"sql(
            INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)
            SELECT CAST(:0 AS integer), CAST(:1 AS text), CAST(:2 AS integer), n.nr, report_name(:3, :4, n.nr), 'N'
              FROM (SELECT COALESCE(max(nr_korekty) + 1, 0) AS nr FROM ps_sprawozdania
                     WHERE umowa_rok = :5 AND miesiac = :6 AND umowa_nr = :7) n)sql",
                           year, contract, month, contract, month, year, month, contract)
               > 0;
    });
}

// Closes the selected report in three writes: the confirmed positions get its number, the report
// row becomes 'Z', and the rejected and accepted positions lose their month so they can be marked
// again. Refusals arrive as Error events with the answer false. Failures are also thrown on, so a
// caller has to handle both.
bool TRNSprawozdanieImpl::Potwierdzenie(const std::function<void(const ClosingEvent&)>& report)
{
    const int year = WorkYear();
    const auto refuse = [&](const QString& text) {
        report({.kind = ClosingEvent::Kind::Error, .message = text});
        return false;
    };
    // Has to be asked before the Transaction below is created, since afterwards one would be open
    // in any case. It decides who commits, and whether this method may speak about the outcome or
    // must leave that to the caller.
    const bool owned = !db::IsTransactionOpen();
    std::vector<int> confirmed;
    try {
        // A closing whose commit was not confirmed is repeated: it must find the report closed, not close it again
        // nor stamp with its number the positions confirmed since.
        if (!collective_ && db::Exists(R"sql(
                SELECT 1 FROM ps_sprawozdania
                 WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND nr_korekty = :3 AND status_potw <> 'N')sql",
                                       year, contract_, month_, correction_)) {
            report({.kind = ClosingEvent::Kind::AlreadyClosed, .message = "Wybrane sprawozdanie jest już zamknięte."});
            return true;
        }
        // The selected report is left out of the search, as it is open itself. Any other open one
        // blocks the closing: correction 1 cannot be closed while report 0 is open, nor while
        // correction 2 is.
        if (const auto open = FirstOpen(OpenCorrections(year, month_, contract_, correction_)))
            return refuse(*open == 0 ? QString("Nie można zamknąć korekty sprawozdania, ponieważ sprawozdanie nie "
                                               "zostało zamknięte.")
                                     : Format("Nie można zamknąć korekty sprawozdania, ponieważ korekta nr: %d "
                                              "sprawozdania nie została zamknięta.",
                                              *open));

        // One query answers two questions. A sent position ('W') comes back as -1 and sorts before
        // the confirmed ones, because `status_potw = 'P'` is false for it and false sorts first.
        // With a sent position 7 and confirmed ones 3 and 9 the list is -1, 3, 9, so looking at
        // the front is enough. If the list passes, it holds just the ids to stamp.
        confirmed = db::Column<int>(R"sql(
            SELECT CASE WHEN status_potw = 'W' THEN -1 ELSE id_rozliczenia END FROM ps_rozliczenia
             WHERE rok_rozl = :0 AND umowa_nr = :1 AND miesiac_rozl = :2 AND nr_korekty IS NULL AND status_rozl <> '0'
               AND status_potw IN ('W', 'P')
             ORDER BY status_potw = 'P', id_rozliczenia)sql",
                                    year, contract_, month_);
    } catch (const db::ConnectionError&) {
        // In a caller's transaction earlier writes may be lost along with the connection, so the
        // error goes on unchanged. In the other case nothing was written yet, and the new error
        // says so through `NotStored`.
        if (!owned)
            throw;
        // Only read so far: nothing of the closing was written.
        refuse("Utracono połączenie z serwerem bazy danych przed zamknięciem sprawozdania.");
        throw db::ConnectionError("Utracono połączenie z serwerem bazy danych. Sprawozdanie nie zostało zamknięte; "
                                  "spróbuj ponownie.",
                                  db::ConnectionError::Fate::NotStored);
    }
    // The emptiness test must come first, as `front()` on an empty vector is undefined. A single
    // sent position refuses the whole closing, since its answer is still awaited.
    if (!confirmed.empty() && confirmed.front() < 0)
        return refuse("Istnieją wysłane pozycje na zamykanym sprawozdaniu.");
    if (confirmed.empty())
        return refuse("Brak poprawnie potwierdzonych pozycji na zamykanym sprawozdaniu.");

    const int total = int(confirmed.size());
    try {
        db::Transaction transaction;
        // With 1200 positions the batches are 0 to 500, 500 to 1000 and 1000 to 1200; the upper
        // bound is exclusive and `std::min` trims the last one.
        for (int from = 0; from < total; from += kClosingBatch) {
            const int to = std::min(total, from + kClosingBatch);
            Variant::List batch(confirmed.begin() + from, confirmed.begin() + to);
            db::Execute(R"sql(UPDATE ps_rozliczenia SET nr_korekty = :0 WHERE id_rozliczenia = ANY(:1))sql", correction_,
                        Variant(batch));
            // Progress is reported per position although the statement wrote the batch at once, so
            // the events of a batch come in a burst. They precede the commit: reaching `total`
            // does not yet mean that the report is closed.
            for (int done = from + 1; done <= to; ++done)
                report({.kind = ClosingEvent::Kind::Progress, .current = done, .total = total});
        }
        // Runs in the same transaction as the stamps, so a closed report and its stamped positions
        // become visible together. PostgreSQL's `localtimestamp` is the start of the transaction,
        // not the moment of this statement; inside a caller's transaction it may lie well before
        // the closing.
        db::Execute(R"sql(
            UPDATE ps_sprawozdania SET status_potw = 'Z', data_potw = localtimestamp
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND nr_korekty = :3)sql",
                    year, contract_, month_, correction_);
        // The rejected and accepted positions of the month go back to be marked again; only this contract's, as the
        // other contracts' reports of the month may still be open. A position with a share of the month has the
        // status of its share, one without its own: the two are looked for apart, so that the server does not join
        // every position of the contract's year to the shares.
        db::Execute(R"sql(
            UPDATE ps_rozliczenia SET rok_rozl = NULL, miesiac_rozl = NULL, status_rozl = '0'
             WHERE id_rozliczenia IN (
                   SELECT pr.id_rozliczenia FROM ps_rozliczenia pr
                    WHERE pr.rok_rozl = :0 AND pr.umowa_nr = :1 AND pr.miesiac_rozl = :2 AND pr.umowa_rok = :3
                      AND pr.status_potw IN ('Z', 'B')
                      AND NOT EXISTS (SELECT FROM ps_rozliczenia_roz rr
                                       WHERE rr.id_rozliczenia = COALESCE(pr.id_rozl_kor, pr.id_rozliczenia)
                                         AND rr.miesiac_rozl = :2)
                   UNION ALL
                   SELECT pr.id_rozliczenia FROM ps_rozliczenia_roz rr
                     JOIN ps_rozliczenia pr ON pr.id_rozliczenia = rr.id_rozliczenia AND pr.id_rozl_kor IS NULL
                    WHERE rr.miesiac_rozl = :2 AND pr.umowa_rok = :3 AND pr.umowa_nr = :1 AND pr.rok_rozl = :0
                      AND CASE WHEN pr.fl_korekta = 'T' THEN COALESCE(rr.status_potw_k, pr.status_potw)
                               ELSE COALESCE(rr.status_potw, pr.status_potw) END IN ('Z', 'B')
                   UNION ALL
                   SELECT pr.id_rozliczenia FROM ps_rozliczenia_roz rr
                     JOIN ps_rozliczenia pr ON pr.id_rozl_kor = rr.id_rozliczenia
                    WHERE rr.miesiac_rozl = :2 AND pr.umowa_rok = :3 AND pr.umowa_nr = :1 AND pr.rok_rozl = :0
                      AND CASE WHEN pr.fl_korekta = 'T' THEN COALESCE(rr.status_potw_k, pr.status_potw)
                               ELSE COALESCE(rr.status_potw, pr.status_potw) END IN ('Z', 'B')))sql",
                    year, contract_, month_, year);
        // Inside a caller's transaction the closing is not final until the caller commits, so
        // there is no Done event and the answer is false. A refusal also answers false, but sends
        // an Error event first.
        if (!owned)
            return false;
        transaction.Commit();
    } catch (const db::ConnectionError& lost) {
        // An unconfirmed commit may have gone through, so it must not be reported as a failed
        // closing. Repeating the call settles it: a report that did get closed is met by the check
        // at the top and answered with AlreadyClosed.
        if (owned && lost.IsUnconfirmed())
            report({.kind = ClosingEvent::Kind::Unconfirmed,
                    .message = "Utracono połączenie z serwerem bazy danych w chwili zatwierdzania zamknięcia i nie "
                               "wiadomo, czy sprawozdanie zostało zamknięte. Sprawdź jego stan na liście sprawozdań "
                               "albo zamknij je ponownie: sprawozdanie już zamknięte nie zostanie zamknięte drugi raz."});
        else if (owned)
            report({.kind = ClosingEvent::Kind::Error, .message = "Błąd w czasie zamykania sprawozdania."});
        throw;
    } catch (...) {
        if (owned)
            report({.kind = ClosingEvent::Kind::Error, .message = "Błąd w czasie zamykania sprawozdania."});
        throw;
    }
    report({.kind = ClosingEvent::Kind::Done, .message = "END", .current = total, .total = total});
    return true;
}

// Deletes an open report and sends its unsent positions back to be marked. It refuses while the
// month holds sent or confirmed positions without a report number, or partial shares of positions,
// as these would be left without the report they await. The SELECT has no FROM of its own and so
// returns one row in any case, which makes dereferencing `state` valid.
bool TRNSprawozdanieImpl::UsunSprawozdanie(int year, int month, const QString& contract, int correction,
                                           const Asking& asking)
{
    const auto state = db::FirstRow(R"sql(
        SELECT (SELECT status_potw FROM ps_sprawozdania
                 WHERE umowa_rok = :0 AND miesiac = :1 AND umowa_nr = :2 AND nr_korekty = :3) AS status,
               EXISTS (SELECT 1 FROM ps_rozliczenia
                        WHERE umowa_nr = :4 AND status_potw IN ('W', 'P') AND nr_korekty IS NULL AND rok_rozl = :5
                          AND miesiac_rozl = :6) AS wyslane,
               EXISTS (SELECT 1 FROM ps_rozliczenia_roz rr JOIN ps_rozliczenia pr USING (id_rozliczenia)
                        WHERE pr.umowa_nr = :7 AND rr.rok_rozl = :8 AND rr.miesiac_rozl = :9) AS czastkowe)sql",
                                    year, month, contract, correction, contract, year, month, contract, year, month);
    if ((*state)["status"] != "N")
        return Refuse(asking, "Wybrane sprawozdanie jest już zamknięte.");
    if ((*state)["wyslane"].AsBool())
        return Refuse(asking, "W danym okresie istnieją wysłane/potwierdzone pozycje rozliczeniowe, które nie są "
                              "zamknięte na sprawozdaniu ");
    if ((*state)["czastkowe"].AsBool())
        return Refuse(asking, "W danym okresie istnieją cząstkowe pozycje rozliczeniowe");

    const bool owned = !db::IsTransactionOpen();
    try {
        // The deletion and the unmarking go together: positions still marked into a month whose
        // open report is gone would wait for a report that no longer exists. The NULL test on
        // `nr_korekty` spares what earlier closings stamped, so deleting correction 1 leaves the
        // positions of report 0 in their month.
        db::InTransaction([&] {
            db::Execute(R"sql(
                DELETE FROM ps_sprawozdania WHERE umowa_rok = :0 AND miesiac = :1 AND umowa_nr = :2 AND nr_korekty = :3)sql",
                        year, month, contract, correction);
            db::Execute(R"sql(
                UPDATE ps_rozliczenia SET status_rozl = '0', rok_rozl = NULL, miesiac_rozl = NULL
                 WHERE umowa_nr = :0 AND status_potw IN ('Z', 'B') AND status_rozl <> '0' AND rok_rozl = :1
                   AND miesiac_rozl = :2 AND nr_korekty IS NULL)sql",
                        contract, year, month);
        });
    } catch (const db::DatabaseError&) {
        return false;
    }
    // True stands for a deletion already committed here. In a caller's transaction it is still
    // pending, so the answer is false although the statements succeeded; a database error also
    // gives false, without a message.
    return owned;
}

// Returns an ending for the sentence that GetKorektaOpis builds, which is why each text begins
// with a comma; an empty one means nothing to remark.
QString TRNSprawozdanieImpl::CheckReportPositionsConfirmed(int year, const QString& contract, bool cumulative,
                                                           int correction, int month)
{
    // A cumulative check of correction 2 covers numbers 0, 1 and 2, a plain one just 2; for
    // correction 0 both come to the same. Positions without a number drop out, as comparing NULL
    // does not hold. IS DISTINCT FROM makes a missing status count as unconfirmed.
    const auto found = db::FirstRow(R"sql(
        SELECT bool_or(status_potw = 'B') AS bledne, bool_or(status_potw IS DISTINCT FROM 'P') AS niepotwierdzone
          FROM ps_rozliczenia
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
           AND (nr_korekty = :3 OR (:4 AND nr_korekty <= :5)))sql",
                                    year, contract, month, correction, cumulative && correction > 0, correction);
    // Tested first because 'B' also differs from 'P': with statuses P and B both flags are true,
    // and the more serious remark has to win.
    if ((*found)["bledne"].AsBool())
        return ", błędnie potwierdzone zamknięcie sprawozdania.";
    if ((*found)["niepotwierdzone"].AsBool())
        return ", niepotwierdzone zamknięcie sprawozdania.";
    return {};
}

// Words the state of the selection from SetUmowa; contracts of the new model get no description.
// It queries the database on each call, for the closing remark and for the collective view, so the
// text can change between calls without a new selection.
QString TRNSprawozdanieImpl::GetKorektaOpis() const
{
    if (newModel_)
        return {};
    const int year = WorkYear();
    const auto closedOn = [&](const QDateTime& moment, bool cumulative, int correction) {
        return moment.date().toString("dd.MM.yyyy")
               + CheckReportPositionsConfirmed(year, contract_, cumulative, correction, month_);
    };
    if (!collective_) {
        const bool basic = correction_ == 0;
        const QString head = basic ? QString("Sprawozdanie podstawowe") : Format("Korekta nr %d", correction_);
        // A closed report names its date and checks its own positions alone. `confirmedOnly_`
        // affects just the wording of an open one, where it tells which positions the printout is
        // based on.
        if (closed_)
            return head + (basic ? " zamknięte dnia: " : " zamknięta dnia: ") + closedOn(closedAt_, false, correction_);
        const QString open = basic ? " otwarte." : " otwarta.";
        return head + open
               + (confirmedOnly_ ? "  Wydruk na podstawie pozycji potwierdzonych. "
                                 : " Wydruk na podstawie wszystkich pozycji. ");
    }

    // The latest report of the month, among the closed ones for an approved view.
    const auto latest = db::FirstRow(R"sql(
        SELECT nr_korekty, status_potw, data_potw FROM ps_sprawozdania
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND (NOT :3 OR status_potw = 'Z')
         ORDER BY nr_korekty DESC LIMIT 1)sql",
                                     year, contract_, month_, approvedOnly_);
    // Nothing to describe when the month has no report or, in an approved view, no closed one.
    if (!latest)
        return {};
    const int last = (*latest)["nr_korekty"].AsInt();
    const bool lastClosed = (*latest)["status_potw"] != "N";
    const QDateTime lastClosedAt = (*latest)["data_potw"].AsDateTime();
    // The query already limited this view to status 'Z', so no wording for an open report is
    // needed. The remark is cumulative: with correction 2 as the last, an unconfirmed position of
    // report 0 still shows up in it.
    if (approvedOnly_) {
        if (last == 0)
            return "Sprawozdanie zamknięte dnia " + closedOn(lastClosedAt, true, last);
        return Format("Sprawozdanie zbiorcze na postawie zatwierdzonych korekt. Ostatnia korekta  nr %d ", last)
               + " zamknięta dnia " + closedOn(lastClosedAt, true, last);
    }
    if (last == 0)
        return QString("Brak korekt do sprawozdania. ")
               + (lastClosed ? "Sprawozdanie zamknięte dnia " + closedOn(lastClosedAt, true, last)
                             : QString("Sprawozdanie otwarte."));
    // The parentheses are needed, as `+` binds tighter than `?:`; without them the joined text
    // would become the condition. The inner choice applies to an open last correction only.
    return Format("Sprawozdanie zbiorcze. Ostatnia korekta  nr %d ", last)
           + (lastClosed ? " zamknięta dnia " + closedOn(lastClosedAt, true, last)
                         : confirmedOnly_ ? QString(" otwarta. Wydruk na podstawie pozycji potwierdzonych.")
                                          : QString(" otwarta. Wydruk na podstawie wszystkich pozycji."));
}
