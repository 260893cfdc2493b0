/*
 * Works out the period of a report, counts its patients and lines, stores the results and closes
 * or deletes reports. The statement kLineValues does the line counting both for a whole report and
 * for a single line, so the two follow the same rules. It reads contract, year and month from the
 * report's own row, which must therefore exist before anything is counted, while the dates of the
 * period come in as parameters. The end of a period is exclusive throughout, and the queries
 * compare it with "<".
 */
#include "declarations/logic/reports/poz_reports.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "platform/values/error.h"
#include "settlement/logic/payer_codes.h"

namespace TPF_Dekl_FunDod {

namespace {

// The kinds that FillReportPositions recounts; for others it returns before deleting or writing
// anything.
bool IsCountedKind(const QString& kind)
{
    return kind == "4" || kind == "B" || IsPozReportType(kind);
}

/// The value of every line of a report, in one statement: the visits of the period are gathered once, and each kind
/// of count is grouped by what the lines count. `:4` narrows it to one line code, or to all lines when empty.
///
/// The visits are the current ones of the report's contract (or of none) that ended in the period. A visit is
/// unsettled without a position that is not deleted; the later 3B lines also leave out visits billed as the two
/// products of medical transport and those with the service 100210.
constexpr auto kLineValues = R"sql(
    WITH rap AS (
        SELECT lid_sprawozdania, rodzaj_spraw, umowa_rok, umowa_nr, miesiac FROM poz_sprawozdania
         WHERE lid_sprawozdania = :0),
    wizyty AS (
        SELECT o.id_opi FROM opieka o, rap
         WHERE o.czy_aktualna AND (o.umowa_nr_nfz = rap.umowa_nr OR coalesce(o.umowa_nr_nfz, '') = '')
           AND o.dt_do >= CAST(:1 AS date) AND o.dt_do < CAST(:2 AS date)),
    rozliczone AS (
        SELECT r.id_opi, bool_or(r.kod_jedn IN ('5.01.00.0000089', '5.01.00.0000107')) AS transport
          FROM ps_rozliczenia r JOIN wizyty w ON w.id_opi = r.id_opi
         WHERE r.czy_usuniete <> '1'
         GROUP BY r.id_opi),
    dodatkowe AS (
        SELECT d.r_swiadcz_poz, d.gr_swiadcz_poz, sum(d.krotnosc) AS wszystkie,
               sum(d.krotnosc) FILTER (WHERE z.id_opi IS NULL) AS nierozliczone,
               sum(d.krotnosc) FILTER (WHERE NOT coalesce(z.transport, false) AND NOT EXISTS (
                   SELECT 1 FROM dane_dod_poz e WHERE e.id_opi = d.id_opi AND e.r_swiadcz_poz = '100210'))
                   AS bez_transportu
          FROM dane_dod_poz d JOIN wizyty w ON w.id_opi = d.id_opi
          LEFT JOIN rozliczone z ON z.id_opi = d.id_opi
         GROUP BY d.r_swiadcz_poz, d.gr_swiadcz_poz),
    badania AS (
        SELECT b.kod_badania, count(*) AS liczba
          FROM opieka_badania_poz ob JOIN wizyty w ON w.id_opi = ob.id_opi
          JOIN badania_poz b ON b.kod_badania = ob.kod_badania
         GROUP BY b.kod_badania),
    pozycje AS (
        SELECT r.kod_jedn, r.kod_prod, count(*) AS liczba
          FROM ps_rozliczenia r
          JOIN rap ON r.umowa_rok = rap.umowa_rok AND r.umowa_nr = rap.umowa_nr AND r.miesiac = rap.miesiac
         WHERE r.czy_usuniete = '0' AND r.data_do >= CAST(:1 AS date) AND r.data_do < CAST(:2 AS date)
           AND EXISTS (SELECT 1 FROM opieka o WHERE o.id_opi = r.id_opi AND o.czy_aktualna)
         GROUP BY r.kod_jedn, r.kod_prod)
    SELECT d.kod, d.kod_wlasciwy, d.rok_wersja,
           CASE WHEN d.rodzaj_spraw = 'B'
                THEN (SELECT coalesce(sum(liczba), 0) FROM badania WHERE kod_badania = d.kod_wlasciwy)
                WHEN NOT CAST(:3 AS boolean) THEN 0
                WHEN d.rodzaj_spraw = '3B' AND d.kod IN ('2.2', '2.3', '3.1', '3.2')
                THEN (SELECT coalesce(sum(nierozliczone), 0) FROM dodatkowe
                       WHERE r_swiadcz_poz = d.kod_wlasciwy AND gr_swiadcz_poz = d.sprecyz)
                WHEN d.rodzaj_spraw = '3B' AND d.kod IN ('2.4', '2.5', '2.6', '2.7', '2.8')
                THEN (SELECT coalesce(sum(bez_transportu), 0) FROM dodatkowe
                       WHERE r_swiadcz_poz = d.kod_wlasciwy AND gr_swiadcz_poz = d.sprecyz)
                WHEN length(d.kod_wlasciwy) = 15
                THEN (SELECT coalesce(sum(liczba), 0) FROM pozycje
                       WHERE kod_jedn = d.kod_wlasciwy AND (kod_prod = d.sprecyz OR coalesce(d.sprecyz, '') = ''))
                ELSE (SELECT coalesce(sum(wszystkie), 0) FROM dodatkowe
                       WHERE r_swiadcz_poz = d.kod_wlasciwy AND gr_swiadcz_poz = d.sprecyz) END AS wartosc
      FROM rap JOIN poz_sprawozdania_def d ON d.rodzaj_spraw = :5 AND d.rok = rap.umowa_rok
     WHERE (coalesce(CAST(:4 AS text), '') = '' OR d.kod = :4)
       AND CASE WHEN CAST(:6 AS integer) > 0 THEN d.rok_wersja = :6
                ELSE d.czy_aktualny = 'A' AND d.rok_wersja = (
                         SELECT max(v.rok_wersja) FROM poz_sprawozdania_def v
                          WHERE v.rodzaj_spraw = d.rodzaj_spraw AND v.rok = d.rok AND v.kod = d.kod
                            AND v.czy_aktualny = 'A') END
     ORDER BY d.kod)sql";

} // namespace

ReportPeriod GetReportPeriod(const QString& kind, int year, int month, bool halfYear)
{
    // The older half-year rule follows the application's work year, not the `year` argument. Month
    // 8 of 2010 gives 1 July 2010 to 1 January 2011.
    if (kind == "B" && (halfYear || AppCtxGeneral().GetWorkYear() <= 2010)) {
        const QDate start(year, month <= 6 ? 1 : 7, 1);
        return {start, start.addMonths(6)};
    }
    // Adding a month to the first day also carries over the year: December 2023 ends on 1 January
    // 2024.
    const QDate start(year, month, 1);
    return {start, start.addMonths(1)};
}

void DeleteChildReports(int report)
{
    // The lines go with their reports.
    db::Execute(R"sql(DELETE FROM poz_sprawozdania WHERE lid_spraw_nadrz = :0)sql", report);
}

void DeletePeriodAttachments(const QString& contract, int year, int month)
{
    // The kinds that count as attachments depend on the month, so year and month choose both the
    // list and the rows. Reports of the same month whose kind is not in the list stay.
    const QStringList kinds = BuildPozReportTypeList(year, month);
    db::Execute(R"sql(
        DELETE FROM poz_sprawozdania
         WHERE umowa_rok = :1 AND umowa_nr = :0 AND miesiac = :2 AND rodzaj_spraw = ANY(:3))sql",
                contract, year, month, kinds);
}

// Kinds "4" and "B" use the two dates and ignore year and month; the attachments do the opposite.
// For the attachments the newest version is found for each contract and the contracts are then
// added up: versions with 100 and 120 declarations add 120, not 220.
int CountReportDeclarations(const QString& kind, int year, int month, QDate start, QDate end)
{
    // A patient on several lists counts once. The declaration must be signed before the exclusive
    // end and not withdrawn before the start, so a withdrawal on the first day still counts.
    // Without a withdrawal date today stands in for it, and a period that starts after today
    // counts nobody.
    if (kind == "4" || kind == "B")
        return db::Scalar<int>(R"sql(
            SELECT count(DISTINCT id_pac_podop) FROM poz_deklaracja
             WHERE st_deklar = '0' AND d_podpisania < :1 AND coalesce(d_wycof, current_date) >= :0)sql",
                               start, end);
    if (!IsPozReportType(kind))
        return 0;
    // Each import of the payer's lines adds a version beside the old ones: only the newest of a contract counts.
    return db::Scalar<int>(R"sql(
        SELECT coalesce(sum(r.lb_dekl), 0) FROM poz_rachunek_dekl r
         WHERE r.umowa_rok = :0 AND r.miesiac = :1 AND r.wlasne IS NULL AND r.status = 'A'
           AND r.wersja = (SELECT max(v.wersja) FROM poz_rachunek_dekl v
                            WHERE v.umowa_rok = r.umowa_rok AND v.umowa_nr = r.umowa_nr AND v.miesiac = r.miesiac
                              AND v.wlasne IS NULL AND v.status = 'A'))sql",
                           year, month);
}

namespace {

/// 0: the newest current definition of each line.
int DefinitionVersion(const QString& kind, int year, int month)
{
    // For these two kinds in 2012 January has its own set of definitions, version 1, and the other
    // months use version 2. A version above 0 is matched exactly in kLineValues, without the test
    // for being current.
    if (year == 2012 && (kind == "3A" || kind == "3B"))
        return month == 1 ? 1 : 2;
    return 0;
}

} // namespace

QString CountReportPosition(const QString& kind, int report, const QString& code, const QString& counted, int version,
                            QDate start, QDate end)
{
    // The line's definition names what it counts.
    Q_UNUSED(counted);
    // The arguments follow the numbering :0 to :6 in the statement, so their order must not
    // change. An empty code selects all lines, and the first by code is then returned. A code
    // without a definition gives "0".
    const auto row = db::FirstRow(kLineValues, report, start, end, IsPozReportType(kind), code, kind, version);
    return row ? (*row)["wartosc"].AsString() : QString("0");
}

void FillReportPositions(const QString& kind, int report, int year, int month, bool halfYear)
{
    // Leaves an uncounted kind before the DELETE below, so that its stored lines survive.
    if (!IsCountedKind(kind))
        return;
    // One period serves both the patients and the lines, so the two figures of a report cannot
    // drift apart.
    const ReportPeriod period = GetReportPeriod(kind, year, month, halfYear);
    db::Execute(R"sql(UPDATE poz_sprawozdania SET liczba_1 = :1 WHERE lid_sprawozdania = :0)sql", report,
                CountReportDeclarations(kind, year, month, period.start, period.end));
    // Clearing the old lines first lets a report be recounted any number of times without
    // duplicates. Lines of another kind under the same report stay.
    db::Execute(R"sql(DELETE FROM poz_sprawozdania_poz WHERE lid_sprawozdania = :0 AND rodzaj_spraw = :1)sql", report,
                kind);
    // The CASE in the statement picks the source of each value, and its order matters. Kind "B"
    // counts tests; other kinds get 0 unless IsPozReportType holds. The listed 3B lines come next,
    // and then a 15-character kod_wlasciwy such as "5.01.00.0000089" counts billed positions. What
    // remains sums krotnosc over the visits' additional data. Nothing found gives 0, so every
    // defined line still returns a row.
    const db::Result lines = db::Rows(kLineValues, report, period.start, period.end, IsPozReportType(kind),
                                      QString(), kind, DefinitionVersion(kind, year, month));
    for (const db::Row& line : lines) {
        const QString code = line["kod"].AsString();
        // Attachment 5 leaves out the sum line that the payer computes itself.
        if (kind == "5" && code == "1.20" && line["kod_wlasciwy"].AsString() == "#1.20")
            continue;
        // Stores the version of the definition that the line was counted by, since 0 passed to the
        // statement does not tell which one was chosen.
        db::Execute(R"sql(
            INSERT INTO poz_sprawozdania_poz (lid_sprawozdania, rodzaj_spraw, rok, kod, wartosc_1, rok_wersja)
            VALUES (:0, :1, :2, :3, :4, :5))sql",
                    report, kind, year, code, line["wartosc"].AsString(), line["rok_wersja"].AsInt());
    }
}

bool CloseReport(const QString& kind, const QString& contract, int report, int year, int month)
{
    // The question comes before every check, so a user can confirm and still get an error or
    // false.
    if (!TMessageBox::Question("Czy napewno chcesz zamknąć sprawozdanie?", "Zamknij sprawozdanie"))
        return false;
    if (kind == "Z") {
        // Looks for attachments of the same contract and month whose st_exp is still 'A' or 'O';
        // other states do not hold up the main report.
        const int open = db::Scalar<int>(R"sql(
            SELECT count(*) FROM poz_sprawozdania
             WHERE umowa_rok = :0 AND miesiac = :1 AND umowa_nr = :2 AND rodzaj_spraw = ANY(:3)
               AND st_exp IN ('A', 'O'))sql",
                                         year, month, contract, BuildPozReportTypeList(year, month));
        // Throws instead of returning false, so the caller can tell this obstacle from a user who
        // declined.
        if (open > 0)
            throw Error("Nie można zamknąc sprawozdania\n\rIstnieją niezamknięte załączniki dla tego sprawozdania");
    } else if (kind != "B" && !IsPozReportType(kind)) {
        // A kind that is neither "Z", "B" nor an attachment is not closed here.
        return false;
    }
    // Gives false as well when no report has this id, since no row is then updated.
    return db::Execute(R"sql(UPDATE poz_sprawozdania SET st_exp = 'E' WHERE lid_sprawozdania = :0)sql", report) > 0;
}

} // namespace TPF_Dekl_FunDod
