/*
 * Counts the accepted declarations of one month by age group and prints them under up to four
 * nested headings with subtotals. PrintPersonnelReport turns the user's filter into a Filter, the
 * constructor rejects one without a valid month, and Build runs the query. The query always groups
 * by all four keys; Build then sums the rows over the keys that were not asked for. The sorted
 * result lets Build open and close headings in a single pass.
 */
#include "declarations/prints/personnel_report.h"
#include "declarations/prints/population_reports.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/report/band.h"
#include "platform/values/error.h"
#include "core/structured_data.h"


using namespace report;

namespace {

/// The declarations accepted by the verifications of the filter, with the payer's age group on the first day of the
/// month (:0). An age is reached on the day that the birthday plus the years or months falls on: intervals compared
/// with one another count a month as 30 days, which puts a child a day short of six years among the six-year-olds. Chronic patients are gathered once, as a set, and not asked for declaration by declaration.
constexpr auto kAccepted = R"sql(
    WITH przewlekle AS (
        SELECT DISTINCT o.id_pac FROM opieka o
          JOIN ps_rozliczenia pr ON pr.id_opi = o.id_opi
         WHERE CAST(:5 AS boolean) AND pr.kod_jedn IN ('5.01.00.0000075', '5.01.00.0000076') AND pr.status_potw = 'Z'
           AND o.dt_od BETWEEN CAST(:0 AS date) - interval '3 months' AND CAST(:0 AS date)),
    zaliczone AS (
        SELECT n.umowa_nr, d.idk_jos_zloz, d.typ_dekl, CAST(d.id_pers AS varchar(11)) AS id_pers,
               CAST(CASE
                   WHEN d.typ_dekl = 'P' THEN CASE
                       WHEN d.d_urodz + interval '2 months' > CAST(:0 AS date) THEN 'UBEZPIECZENI 0-2 MSC Ż'
                       WHEN d.d_urodz + interval '6 years' <= CAST(:0 AS date) AND d.d_urodz + interval '65 years' > CAST(:0 AS date)
                       THEN 'UBEZPIECZENI 7-65 RŻ'
                       WHEN d.d_urodz + interval '65 years' <= CAST(:0 AS date) THEN 'UBEZPIECZENI POWYŻEJ 65 RŻ'
                       ELSE 'UBEZPIECZENI OD 2 MSC Ż DO 6 RŻ' END
                   WHEN d.typ_dekl = 'O' THEN CASE
                       WHEN d.d_urodz + interval '2 months' > CAST(:0 AS date) THEN 'UBEZPIECZENI 0-2 MSC Ż'
                       WHEN d.d_urodz + interval '15 years' <= CAST(:0 AS date) AND d.d_urodz + interval '40 years' > CAST(:0 AS date)
                       THEN 'UBEZPIECZENI 16-40 RŻ'
                       ELSE 'POZOSTAŁE KOBIETY WPISANE NA LISTĘ AKTYWNĄ' END
                   WHEN d.typ_dekl = 'L' AND p.id_pac IS NOT NULL
                   THEN 'UBEZPIECZENI Z ROZPOZNANIEM CHuK I/LUB CUKRZYCY DO 3 MIESIĘCY WSTECZ'
                   WHEN d.typ_dekl = 'L' AND CAST(:5 AS boolean)
                        AND upper(d.typ_podopiecz) IN ('DPS', 'DSS', 'DMD', 'DPJ', 'OSW', 'PPO', 'MON', 'MS', 'MSWIA')
                   THEN 'UBEZPIECZENI DPS, DSS, DMD, DPJ, OSW, PPO, MON, MS, MSWiA'
                   WHEN d.d_urodz + interval '6 years' > CAST(:0 AS date) THEN 'UBEZPIECZENI 0-6 RŻ'
                   WHEN d.d_urodz + interval '19 years' > CAST(:0 AS date) THEN 'UBEZPIECZENI 7-19 RŻ'
                   WHEN d.d_urodz + interval '65 years' > CAST(:0 AS date) THEN 'UBEZPIECZENI 20-65 RŻ'
                   ELSE 'UBEZPIECZENI POWYŻEJ 65 RŻ' END AS varchar(128)) AS age_group
          FROM poz_weryf_nagl n
          JOIN poz_weryf_wyniki w ON w.lid_pozycji = n.lid_pozycji
          JOIN poz_deklaracja d ON d.lid_dekl = w.lid_dekl
          LEFT JOIN przewlekle p ON p.id_pac = d.id_pac_podop
         WHERE w.st_weryf = 'Z'
           AND (CAST(:1 AS integer) IS NULL OR n.miesiac_weryf = :1)
           AND (CAST(:2 AS integer) IS NULL OR n.rok_weryf = :2)
           AND (nullif(CAST(:3 AS text), '') IS NULL OR n.umowa_nr = :3)
           AND (nullif(CAST(:4 AS text), '') IS NULL OR d.typ_dekl = :4))
    SELECT umowa_nr, idk_jos_zloz, typ_dekl, id_pers, age_group, count(*) AS lb_dekl FROM zaliczone
     GROUP BY umowa_nr, idk_jos_zloz, typ_dekl, id_pers, age_group)sql";

// One heading level: the column of the query that supplies its key, the caption of its subtotal,
// and the dictionary that turns the key into a name. A null dictionary means that the key itself
// is printed.
struct Grouping {
    const char* column;
    const char* total;
    const char* dictionary;
};

} // namespace

// The names must match the fields of the filter form. Nothing is checked here; the constructor
// tests the month and the year.
TqrDeklRapPersonalny::Filter TqrDeklRapPersonalny::Filter::Of(const TStructuredData& data)
{
    const auto value = [&](const char* name) { return data.ValueAt(name); };
    return {.contract = value("UMOWA_NR").AsString(),
            .year = value("ROK_WERYF").AsInt(),
            .month = value("MIESIAC_WERYF").AsInt(),
            .list = value("TYP_DEKL").AsString(),
            .byStaff = value("GRP_PERSONEL").AsBool(),
            .byList = value("GRP_TYP").AsBool(),
            .byFacility = value("GRP_PLACOWKA").AsBool(),
            .byContract = value("GRP_UMOWA").AsBool(),
            .capitation = value("GRP_KAPITACJA").AsBool()};
}

TqrDeklRapPersonalny::TqrDeklRapPersonalny(const Filter& filter) : TqrRapBase("Raport personalny"), filter_(filter)
{
    // Checked before any query, because Build makes a date from these two numbers. A year of 0 or
    // a month of 13 ends here with a message to the user.
    if (filter.month < 1 || filter.month > 12 || filter.year < 1)
        throw Error("Należy wybrać miesiąc, za który ma być sporządzony raport personalny");
}

void TqrDeklRapPersonalny::Build(Document& page)
{
    // The first day of the month is what ages are measured against. For March 2010 it is
    // 2010-03-01, and the query then looks for chronic patients from 2009-12-01 up to that day.
    const QDate reference(filter_.year, filter_.month, 1);
    // The arguments are bound by position, from :0 for the date to :5 for capitation. An empty
    // contract or list drops its condition. Without capitation the set of chronic patients is
    // empty and the group of residential facilities and services is not used, so the doctor's
    // declarations are divided by age alone. With it, the first matching branch wins, so a chronic
    // patient is not counted again by age.
    const db::Result rows = db::Rows(kAccepted, reference, filter_.month, filter_.year, filter_.contract, filter_.list,
                                     filter_.capitation);
    // The order of these tests is the nesting on paper, contract outermost and staff innermost.
    // With none chosen, the report is a single list of age groups.
    std::vector<Grouping> groups;
    if (filter_.byContract)
        groups.push_back({"umowa_nr", "Razem umowa:", nullptr});
    if (filter_.byFacility)
        groups.push_back({"idk_jos_zloz", "Razem placówka:", "QOLT&JOS"});
    if (filter_.byList)
        groups.push_back({"typ_dekl", "Razem lista aktywna:", "QOLT&POZ_TYP_DEKL"});
    if (filter_.byStaff)
        groups.push_back({"id_pers", "Razem personel:", "QOLT&PERSONEL_POZ"});

    // The rows summed over the keys that are not asked for, in the order of the groups and the age group.
    std::map<QStringList, std::map<QString, int>> counted;
    int total = 0;
    for (const db::Row& row : rows) {
        QStringList keys;
        for (const Grouping& group : groups)
            keys << row[group.column].AsString();
        // New entries start at zero. If staff is not asked for, two employees with 3 and 4
        // declarations in the same group add up to one line of 7.
        counted[keys][row["age_group"].AsString()] += row["lb_dekl"].AsInt();
        total += row["lb_dekl"].AsInt();
    }

    // The overall total stands in the heading, which is why the rows are summed before anything is
    // drawn.
    page.Band(18)
        .Text({0, 0, 100}, "pers", Size(7))
        .Labelled({0, 4}, "z wykonania umowy numer", filter_.contract.isEmpty() ? "Wszystkie umowy" : filter_.contract)
        .Labelled({0, 8.5}, "za miesiąc", ReportMonthText(filter_.year, filter_.month))
        .Labelled({0, 13}, "Liczba osób zadeklarowanych w miesiącu:", total);

    // An empty key is not looked up and gives an empty heading.
    const auto caption = [&](std::size_t level, const QString& value) {
        const char* dictionary = groups[level].dictionary;
        return dictionary && !value.isEmpty() ? Slu().GetItemName(dictionary, value) : value;
    };
    std::vector<int> sums(groups.size(), 0);
    // The keys of the headings now open, outermost first. Its length is the current depth, and
    // sums holds the running subtotal for each level.
    QStringList open;
    // Closes from the innermost level outwards until only the given number stay open, printing
    // each subtotal as it goes.
    const auto closeTo = [&](std::size_t level) {
        while (std::size_t(open.size()) > level) {
            const std::size_t closing = open.size() - 1;
            page.Band(6).Rule({0, 0.3, 120}).Text({0, 1, 20}, sums[closing], kBold | kRight).Text({24, 1},
                                                                                                  groups[closing].total,
                                                                                                  kBold);
            open.removeLast();
        }
    };
    for (const auto& [keys, ageGroups] : counted) {
        // Counts the leading keys shared with the open headings. Going from (A, L) to (A, P) gives
        // 1: the subtotal of L is printed, P is opened and A goes on. Going to (B, L) gives 0, so
        // both levels close, although the second key may be equal.
        std::size_t same = 0;
        while (same < std::size_t(open.size()) && open[same] == keys[same])
            ++same;
        closeTo(same);
        // Only the levels opened here are set to zero; the outer ones keep what they have gathered
        // so far.
        for (std::size_t level = same; level < groups.size(); ++level) {
            page.Band(6).KeepWithNext().Text({level * 4.0, 1.5}, caption(level, keys[level]), Size(9) | kBold);
            open << keys[level];
            sums[level] = 0;
        }
        for (const auto& [ageGroup, count] : ageGroups) {
            page.Band(4.5).Text({0, 0, 20}, count, kRight).Text({24, 0}, "- " + ageGroup);
            // By now all levels are open, so each count belongs to every subtotal.
            for (int& sum : sums)
                sum += count;
        }
    }
    // The loop closes a heading only when a later key differs, so the last ones are closed here.
    // With no rows there is nothing to close.
    closeTo(0);
}

namespace TDeklRapMainFun {

// An Error from the constructor passes to the caller before the report is executed.
void PrintPersonnelReport(const TStructuredData& filter)
{
    TqrDeklRapPersonalny report(TqrDeklRapPersonalny::Filter::Of(filter));
    report.Execute();
}

} // namespace TDeklRapMainFun
