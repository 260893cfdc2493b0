/*
 * Decides which settlement positions of a contract month carry the mark of being settled, and
 * stores the changes. ReadMarks loads the candidates with a sort key, MarkUpToLimit changes the
 * marks in memory and answers the difference in quantity and value, and Save writes only those
 * whose `marked` differs from `wasMarked`. MarkMonth runs this chain plan position by plan
 * position, with a transaction for each save, so earlier positions stay saved when a later one
 * fails. ReadPlans supplies the monthly sums to both MarkMonth and ReadFigures. ChangeMark and
 * SaveMarks offer the same change and save for single marks.
 */
#include "settlement/logic/reports/month_marking.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/periods.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace report_marking {

// MarkUpToLimit uses this to tell a choice by category from a choice by limit alone. A new
// category has to be added both here and in OfCategory, or ticking it would have no effect.
bool Categories::Any() const
{
    return correcting || otherBranch || lifeSaving || emergency || eu || decision || wrong || ordinary || entitlement
        || liability;
}

namespace {


/// Month by month, per plan position: contracted and realised.
using ByMonth = std::map<int, Sum>;

// A plan position of the report month with its sums for the whole contract year, so that any span
// of months can be added up without another query.
struct Plan {
    QString position;
    QString schema;
    QString period;
    // Net of what was realised outside the system. A month whose plan rows are not of status 'A'
    // is present with zeros.
    ByMonth contracted;
    // Keyed by the month of settlement, not of service, and without the liability cases.
    ByMonth realised;
    // True when the plan has a row for a month after the report month, whatever that row's status.
    bool laterMonth = false;

    /// The first and the last month of the settlement period of `month`.
    std::pair<int, int> Months(int month) const
    {
        // The limits keep the first month at 1 or later and the last at `month` or later, whatever
        // the period text yields. With month 5 and a period ending in 3, the last month is 5.
        return {std::max(1, TRNFun::GetPeriodFirstMonth(period, month)),
                std::max(month, TRNFun::GetPeriodLastMonth(period, month))};
    }

    // Both ends are included and months without an entry add nothing. With entries for 1, 2 and 4,
    // the span 2 to 4 adds up 2 and 4.
    Sum Between(const ByMonth& months, int from, int to) const
    {
        Sum sum;
        for (auto it = months.lower_bound(from); it != months.end() && it->first <= to; ++it) {
            sum.qty += it->second.qty;
            sum.value += it->second.value;
        }
        return sum;
    }
};


// Numbers 1 to 16 count, with or without a leading zero or surrounding spaces: "07 " passes, while
// "17", "7R" and an empty code do not.
bool IsBranch(const QString& code)
{
    bool number = false;
    const int branch = code.trimmed().toInt(&number);
    return number && branch >= 1 && branch <= 16;
}

// The first query decides which positions exist; the two yearly ones only fill in their sums,
// matched in memory through `index`.
std::vector<Plan> ReadPlans(int year, const QString& contract, int month)
{
    std::vector<Plan> plans;
    QHash<QString, size_t> index;
    // The position's own settlement period goes before the one of the contract, which is written
    // as "4|6" for April to June. DISTINCT ON keeps one row per position even when several
    // contract periods cover the month, so `index` has one entry for each.
    for (const auto& row : db::Rows(R"sql(
            SELECT DISTINCT ON (p.kod_pozycji) p.kod_pozycji, p.schemat_rozl,
                   COALESCE(p.okres_rozl, o.miesiac_od || '|' || o.miesiac_do) AS okres
              FROM ps_plan_umow p
              JOIN ps_sl_prod_kontr s ON s.rok = p.umowa_rok AND s.kod_prod = p.kod_prod
              LEFT JOIN ps_umowy_okr_rozl o ON o.umowa_rok = p.umowa_rok AND o.umowa_nr = p.umowa_nr
                                           AND p.miesiac BETWEEN o.miesiac_od AND o.miesiac_do
             WHERE p.umowa_rok = :0 AND p.umowa_nr = :1 AND p.miesiac = :2
             ORDER BY p.kod_pozycji)sql",
                                   year, contract, month)) {
        // Must come before the push_back: the size at this moment is the place the new plan will
        // take.
        index.insert(row["kod_pozycji"].AsString(), plans.size());
        plans.push_back({row["kod_pozycji"].AsString(), row["schemat_rozl"].AsString(), row["okres"].AsString()});
    }
    if (plans.empty())
        return plans;
    // Externally realised amounts are taken off the contracted ones: 100 units with 20 done
    // outside leave 80. The status is tested in FILTER and not in WHERE, so a month without active
    // rows still comes back, with zeros, and still counts for `laterMonth`.
    for (const auto& row : db::Rows(R"sql(
            SELECT p.kod_pozycji, p.miesiac,
                   COALESCE(sum(p.umowa_liczba - COALESCE(z.real_wyk_zewn, 0)) FILTER (WHERE p.status_akt = 'A'), 0) AS liczba,
                   COALESCE(sum(p.umowa_liczba * p.umowa_cena - COALESCE(z.real_wart_zewn, 0))
                            FILTER (WHERE p.status_akt = 'A'), 0) AS wartosc
              FROM ps_plan_umow p
              LEFT JOIN ps_real_wyk_zewn z ON z.umowa_rok = p.umowa_rok AND z.umowa_nr = p.umowa_nr
                                          AND z.kod_pozycji = p.kod_pozycji AND z.miesiac = p.miesiac
             WHERE p.umowa_rok = :0 AND p.umowa_nr = :1
             GROUP BY p.kod_pozycji, p.miesiac)sql",
                                   year, contract)) {
        // The query covers the whole year, so it also returns positions that the report month does
        // not have; these are passed over.
        const auto found = index.find(row["kod_pozycji"].AsString());
        if (found == index.end())
            continue;
        Plan& plan = plans[*found];
        const int planMonth = row["miesiac"].AsInt();
        plan.contracted[planMonth] = {row["liczba"].AsDecimal(), row["wartosc"].AsDecimal()};
        plan.laterMonth = plan.laterMonth || planMonth > month;
    }
    // Units are multiplicity times weight times the sum of both tariffs, a missing tariff counting
    // as 1 and a missing extra one as 0. Multiplicity 2, weight 1, tariff 1.5 and extra 0.5 give 4
    // units, worth 40 at a price of 10. Rows with an empty status_rozl drop out too, since
    // comparing NULL is never true.
    for (const auto& row : db::Rows(R"sql(
            SELECT pr.kod_pozycji, pr.miesiac_rozl, COALESCE(sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))), 0) AS liczba,
                   COALESCE(sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) * pr.umowa_cena), 0) AS wartosc
              FROM ps_rozliczenia pr
             WHERE pr.umowa_rok = :0 AND pr.rok_rozl = :0 AND pr.umowa_nr = :1 AND pr.miesiac_rozl IS NOT NULL
               AND COALESCE(pr.nfz_oc_status, '-') <> 'Z' AND pr.status_potw <> 'N' AND pr.status_rozl <> '0'
             GROUP BY pr.kod_pozycji, pr.miesiac_rozl)sql",
                                    year, contract)) {
        const auto found = index.find(row["kod_pozycji"].AsString());
        if (found != index.end())
            plans[*found].realised[row["miesiac_rozl"].AsInt()] = {row["liczba"].AsDecimal(),
                                                                    row["wartosc"].AsDecimal()};
    }
    return plans;
}

} // namespace

// Answers the candidates in the order in which they should be marked. Nothing is locked; Save
// later checks version and status to notice rows changed in between.
std::vector<Mark> ReadMarks(int year, const QString& contract, int month, const QString& position,
                            const Selection& selection, const QString& ownBranch)
{
    // An open view takes ordinary positions not yet settled or settled in this very month; a
    // closed view takes only sent ones that are marked in it. Corrections come in either view,
    // provided the position they correct was settled in this month. No staff given means any, but
    // no correction number means only positions without one.
    std::vector<Mark> candidates;
    // Every visit has its patient: without one to show, the patients are not looked up at all.
    for (const auto& row : db::Rows(R"sql(
            SELECT pr.id_rozliczenia, pr.nr_wersji, pr.status_potw, pr.status_rozl, pr.id_rozl_kor, pr.miesiac,
                   pr.czy_rat_zycie, pr.dok_ue_podst_re, pr.id_dec, pr.podst_ubezp, pr.kod_kasa_ch, pr.nfz_oc_status,
                   o.tryb_przyj_amb, pr.kod_jedn, pr.data_od, pr.data_do, pr.umowa_cena, pr.taryfa, pr.taryfa_dod,
                   p.pesel, left(p.nazwisko || ', ' || p.imiona, 150) AS nazwisko, p.status_nr_pesel,
                   pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) AS jedn,
                   pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) * pr.umowa_cena
                       AS wartosc
              FROM ps_rozliczenia pr
              JOIN opieka o ON o.id_opi = pr.id_opi
              LEFT JOIN pacjent p ON CAST(:8 AS boolean) AND p.id_pac = o.id_pac
             WHERE pr.umowa_rok = :0 AND pr.umowa_nr = :1 AND pr.kod_pozycji = :2
               AND pr.status_potw IN ('Z', 'B', 'W', 'P') AND pr.nr_generacji IS NOT NULL
               AND pr.miesiac BETWEEN :3 AND :4 AND COALESCE(pr.waga_efekt, 0) <> 0
               AND (CAST(:5 AS integer) IS NULL OR o.id_lek_prow = CAST(:5 AS integer))
               AND ((CAST(:6 AS integer) IS NULL AND pr.nr_korekty IS NULL) OR pr.nr_korekty = CAST(:6 AS integer))
               AND ((pr.fl_korekta = 'T' AND EXISTS (SELECT 1 FROM ps_rozliczenia k
                                                     WHERE k.id_rozliczenia = pr.id_rozl_kor
                                                       AND k.miesiac_rozl = :4 AND k.rok_rozl = :0))
                    OR (pr.fl_korekta = 'N' AND CAST(:7 AS integer) = 0
                        AND COALESCE(pr.miesiac_rozl, :4) = :4 AND COALESCE(pr.rok_rozl, :0) = :0)
                    OR (pr.fl_korekta = 'N' AND CAST(:7 AS integer) = 1 AND pr.status_potw IN ('W', 'P')
                        AND pr.miesiac_rozl = :4 AND pr.rok_rozl = :0 AND COALESCE(pr.status_rozl, '0') <> '0'))
             ORDER BY pr.id_rozliczenia)sql",
                                    year, contract, position, selection.fromMonth, month,
                                    selection.staff > 0 ? Variant(selection.staff) : Variant::Null(),
                                    selection.correction ? Variant(*selection.correction) : Variant::Null(),
                                    selection.closedView ? 1 : 0, selection.patients)) {
        Mark c;
        c.id = row["id_rozliczenia"].AsInt();
        c.version = row["nr_wersji"].AsInt();
        c.status = row["status_potw"].AsString();
        const QString mark = row["status_rozl"].AsString();
        // Both flags start equal, and Save recognises a change by their difference, so `wasMarked`
        // must not be touched afterwards.
        c.marked = c.wasMarked = !mark.isEmpty() && mark != u"0";
        c.liability = row["nfz_oc_status"].AsString() == u"Z";
        c.units = row["jedn"].AsDecimal();
        c.value = row["wartosc"].AsDecimal();
        const QString branch = row["kod_kasa_ch"].AsString();
        const bool insured = IsBranch(branch);
        c.correcting = !row["id_rozl_kor"].IsBlank();
        // With no own branch known, no position counts as one of another branch.
        c.otherBranch = !ownBranch.isEmpty() && branch != ownBranch && insured;
        c.lifeSaving = row["czy_rat_zycie"].AsString() == u"T";
        c.emergency = row["tryb_przyj_amb"].AsString() == u"2";
        c.eu = !row["dok_ue_podst_re"].IsBlank();
        c.decision = !row["id_dec"].IsBlank();
        c.entitlement = TRNFun::IsEntitlementBasisCode(row["podst_ubezp"].AsString());
        // An entitlement basis does not rule this out, so a position can be ordinary and entitled
        // at once.
        c.ordinary = !c.decision && !c.eu && !c.liability && insured;
        const QString liability = row["nfz_oc_status"].AsString();
        // A true flag becomes '0' because the key is sorted as text in ascending order and '0'
        // comes before '1'.
        auto bits = [](std::initializer_list<bool> firsts) {
            QString text;
            for (const bool first : firsts)
                text += first ? u'0' : u'1';
            return text;
        };
        // Twelve characters compared from the left, so an earlier flag outweighs all later ones.
        // The month is turned round to put later service months first: March gives "10", December
        // "01". It has to keep two digits, or the flags after it would shift. A correcting
        // position of an insured patient in March, with no other flag, gets "011111101101".
        c.priority = bits({c.correcting, c.eu || c.decision || c.entitlement, c.lifeSaving, c.eu, c.decision,
                           c.entitlement})
            + QString::number(13 - row["miesiac"].AsInt()).rightJustified(2, u'0')
            + bits({c.emergency, c.otherBranch, insured, liability == u"Z" || liability == u"R"});
        // Taken before the sort, so it keeps the place by id.
        c.order = static_cast<int>(candidates.size());
        // For display only; the choice of marks does not read it. The basis is the first that
        // applies, so a position with both an EU document and a decision shows the EU one. Without
        // `selection.patients` the joined patient columns come back empty.
        c.shown = {.service = row["kod_jedn"].AsString(),
                   .from = row["data_od"].AsDate(),
                   .to = row["data_do"].AsDate(),
                   .pesel = row["pesel"].AsString(),
                   .name = row["nazwisko"].AsString(),
                   .branch = insured ? branch : QString(),
                   .basis = c.eu         ? QString("UE (koordynacja)")
                            : c.decision ? QString("Decyzja wójta/burmistrza")
                            : c.entitlement ? "Uprawniony art. 12 (" + row["podst_ubezp"].AsString() + ")"
                            : insured       ? QString("Ubezpieczenie NFZ")
                                            : QString(),
                   .price = row["umowa_cena"].AsDecimal(),
                   .tariff = row["taryfa"],
                   .extraTariff = row["taryfa_dod"],
                   .peselUnknown = row["status_nr_pesel"].AsString() == u"U"};
        candidates.push_back(std::move(c));
    }
    // Stable, so equal keys stay in the order of ids and the same data always gives the same
    // choice at the limit.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Mark& a, const Mark& b) { return a.priority < b.priority; });
    return candidates;
}

namespace {

/// The first ticked category that the position is of.
bool OfCategory(const Mark& c, const Categories& ticked)
{
    // One match is enough. The category `wrong` has no flag of its own in Mark and is read from
    // status 'B'.
    return (ticked.correcting && c.correcting) || (ticked.otherBranch && c.otherBranch)
        || (ticked.lifeSaving && c.lifeSaving) || (ticked.emergency && c.emergency) || (ticked.eu && c.eu)
        || (ticked.decision && c.decision) || (ticked.wrong && c.status == u"B") || (ticked.ordinary && c.ordinary)
        || (ticked.entitlement && c.entitlement) || (ticked.liability && c.liability);
}

// Positions in these states are fixed: MarkUpToLimit neither clears nor sets their marks, and
// ChangeMark refuses them.
bool Sent(const Mark& c)
{
    return c.status == u"W" || c.status == u"P";
}

/// What a change of mark does to the realised sums; a liability case changes none.
Sum Shift(const Mark& c, bool mark)
{
    // The realised sums read from the database leave liability cases out, so counting them here
    // would make the shown totals differ from those read again after saving.
    if (c.liability)
        return {};
    return mark ? Sum{c.units, c.value} : Sum{-c.units, -c.value};
}

/// Writes the changed marks; answers how many were stored.
int Save(const std::vector<Mark>& candidates, int year, int month)
{
    // Parallel arrays: the same index in all four describes one position, which unnest turns back
    // into a row.
    std::vector<int> ids, versions, marks;
    QStringList statuses;
    for (const Mark& c : candidates)
        if (c.marked != c.wasMarked) {
            ids.push_back(c.id);
            versions.push_back(c.version);
            statuses << c.status;
            marks.push_back(c.marked ? 1 : 0);
        }
    if (ids.empty())
        return 0;
    return db::InTransaction([&] {
        // A row is updated only if its version and status are still those that were read;
        // otherwise it is skipped and the count comes out smaller. Clearing a mark also empties
        // the month and year of settlement, since a CASE without ELSE yields NULL.
        return db::Execute(R"sql(
            UPDATE ps_rozliczenia pr
               SET status_rozl = CASE WHEN u.zazn = 1 THEN '1' ELSE '0' END,
                   miesiac_rozl = CASE WHEN u.zazn = 1 THEN CAST(:4 AS integer) END,
                   rok_rozl = CASE WHEN u.zazn = 1 THEN CAST(:5 AS integer) END
              FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS integer[]), CAST(:2 AS text[]), CAST(:3 AS integer[]))
                   AS u (id, wersja, status, zazn)
             WHERE pr.id_rozliczenia = u.id AND pr.nr_wersji = u.wersja AND pr.status_potw = u.status)sql",
                           ids, versions, statuses, marks, month, year);
    });
}

// Has to use the same test as Save, because callers subtract one count from the other to find the
// marks not stored.
int Changed(const std::vector<Mark>& candidates)
{
    return static_cast<int>(
        std::count_if(candidates.begin(), candidates.end(), [](const Mark& c) { return c.marked != c.wasMarked; }));
}

} // namespace

// Starts the choice afresh: clears every mark not yet sent, then sets marks by priority. Only
// memory changes; the answer is the net difference to add to the realised sums.
Sum MarkUpToLimit(std::vector<Mark>& marks, const QString& schema, const Decimal& limitValue,
                  const Decimal& realisedValue, const Categories& categories, const MarkOptions& options)
{
    // Ordinary insured patients leave out the decisions and EU documents.
    Categories ticked = categories;
    // This drops two ticks, not the positions: one with a decision can still be marked through
    // another ticked category, such as emergency.
    if (ticked.ordinary)
        ticked.eu = ticked.decision = false;
    Sum delta;
    // The one place that changes a mark here, so that `delta` cannot part from the marks.
    const auto move = [&](Mark& c, bool mark) {
        const Sum shift = Shift(c, mark);
        c.marked = mark;
        delta.qty += shift.qty;
        delta.value += shift.value;
    };
    // Pointers let the marks be changed in place while the caller's vector keeps its own order.
    std::vector<Mark*> ordered;
    for (Mark& c : marks)
        ordered.push_back(&c);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Mark* a, const Mark* b) { return a->priority < b->priority; });
    // Must be finished before any mark is set, as it frees room under the limit. With 900 realised
    // of 1000 and an unsent mark of 200, `delta` becomes -200 and 300 are available. A mark
    // cleared here and set again below equals `wasMarked` and is not written.
    for (Mark* c : ordered)
        if (c->marked && !Sent(*c))
            move(*c, false);
    const bool anyCategory = ticked.Any();
    for (Mark* c : ordered) {
        if (Sent(*c) || c->marked)
            continue;
        bool withinLimit = true;
        // `delta` carries what this run has changed so far, so each candidate is tested against
        // the marks set before it. Reaching the limit exactly is allowed.
        if (options.staffLimit)
            withinLimit = options.staffRealised + delta.value + c->value <= options.staffLimit->value;
        // Only values are compared, not quantities. PWYK has no limit of its own, and a schema not
        // named here marks nothing. A candidate that does not fit is passed over and the search
        // goes on: with 900 realised of 1000, values of 80, 50 and 20 mark the first and the
        // third.
        if (options.upToLimit && withinLimit) {
            if (schema == u"PWYK")
                withinLimit = true;
            else if (schema == u"PLBN" || schema == u"PLNR")
                withinLimit = realisedValue + delta.value + c->value <= limitValue;
            else
                withinLimit = false;
        }
        // `all` overrides both categories and limits. Ticked categories need a match and room
        // under the limits in force. With nothing ticked, at least one limit must be asked for, or
        // no mark is set.
        bool mark = false;
        if (options.all)
            mark = true;
        else if (anyCategory)
            mark = OfCategory(*c, ticked) && withinLimit;
        else
            mark = (options.upToLimit || options.staffLimit) && withinLimit;
        if (mark)
            move(*c, true);
    }
    return delta;
}

// The limit is kept in units and turned into value by the plan price: 100 units at 12 give 1200. A
// missing limit reads as 0, not as unlimited. Nothing is answered when the staff member or the
// plan position of that month does not exist.
std::optional<StaffFigures> ReadStaffFigures(int year, const QString& contract, int month, const QString& position,
                                             int staff)
{
    const auto row = db::FirstRow(R"sql(
        SELECT COALESCE(l.rozl_limit, 0) AS limit_liczba, COALESCE(l.rozl_limit, 0) * COALESCE(p.umowa_cena, 0) AS limit_wartosc,
               (SELECT COALESCE(sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))), 0)
                  FROM ps_rozliczenia pr JOIN opieka o ON o.id_opi = pr.id_opi
                 WHERE o.id_lek_prow = l.kod_uz_dbap AND pr.rok_rozl = :0 AND pr.umowa_nr = :1 AND pr.miesiac_rozl = :2
                   AND pr.kod_pozycji = :3 AND COALESCE(pr.nfz_oc_status, '-') <> 'Z' AND pr.status_potw <> 'N'
                   AND pr.status_rozl <> '0') AS liczba,
               (SELECT COALESCE(sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))
                                    * pr.umowa_cena), 0)
                  FROM ps_rozliczenia pr JOIN opieka o ON o.id_opi = pr.id_opi
                 WHERE o.id_lek_prow = l.kod_uz_dbap AND pr.rok_rozl = :0 AND pr.umowa_nr = :1 AND pr.miesiac_rozl = :2
                   AND pr.kod_pozycji = :3 AND COALESCE(pr.nfz_oc_status, '-') <> 'Z' AND pr.status_potw <> 'N'
                   AND pr.status_rozl <> '0') AS wartosc
          FROM lekarz l
          JOIN ps_plan_umow p ON p.umowa_rok = :0 AND p.umowa_nr = :1 AND p.miesiac = :2 AND p.kod_pozycji = :3
                             AND EXISTS (SELECT 1 FROM ps_sl_prod_kontr s WHERE s.rok = p.umowa_rok AND s.kod_prod = p.kod_prod)
         WHERE l.kod_uz_dbap = :4)sql",
                                  year, contract, month, position, staff);
    if (!row)
        return std::nullopt;
    return StaffFigures{{(*row)["limit_liczba"].AsDecimal(), (*row)["limit_wartosc"].AsDecimal()},
                        {(*row)["liczba"].AsDecimal(), (*row)["wartosc"].AsDecimal()}};
}

// Changes memory only and answers what the caller has to add to its sums. The check for sent
// positions comes first, so it throws even when the mark would stay the same.
Sum ChangeMark(Mark& mark, bool marked)
{
    if (Sent(mark))
        throw Error("Tego rozliczenia nie można edytować.");
    if (mark.marked == marked)
        return {};
    mark.marked = marked;
    return Shift(mark, marked);
}

// Answers how many changed marks were not stored, 0 meaning that all were. `wasMarked` is left as
// read, so a second call with the same marks would send the same changes again.
int SaveMarks(const std::vector<Mark>& marks, int year, int month)
{
    return Changed(marks) - Save(marks, year, month);
}

std::vector<PlanFigures> ReadFigures(int year, const QString& contract, int month)
{
    std::vector<PlanFigures> figures;
    for (const Plan& plan : ReadPlans(year, contract, month)) {
        // For month 5 in a period from 4 to 6, the three figures cover 5, 4 to 5, and 4 to 6. For
        // PLBN the middle one is the month alone.
        const auto [first, last] = plan.Months(month);
        auto of = [&](const ByMonth& months) {
            const Sum inMonth = plan.Between(months, month, month);
            const Sum upToMonth = plan.schema == u"PLBN" ? inMonth : plan.Between(months, first, month);
            const Sum inPeriod = plan.Between(months, first, last);
            // Filled by position: first the three quantities, then the three values, each as
            // month, up to the month, whole period. MarkMonth uses the same order.
            return Realised{inMonth.qty, upToMonth.qty, inPeriod.qty, inMonth.value, upToMonth.value, inPeriod.value};
        };
        figures.push_back({plan.position, of(plan.contracted), of(plan.realised)});
    }
    return figures;
}

// Handles one plan position completely before the next. A stop or failure ends the run, and
// `outcome.plans` then holds just the positions finished before it.
Outcome MarkMonth(int year, const QString& contract, int month, const Categories& categories,
                  const std::function<bool(int done, int total)>& progress)
{
    Outcome outcome;
    const std::vector<Plan> plans = ReadPlans(year, contract, month);
    const QString ownBranch = GetDepartmentCode().trimmed();
    const bool laterReports = db::Exists(
        R"sql(SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac > :2)sql", year,
        contract, month);
    int done = 0;
    for (const Plan& plan : plans) {
        // Asked before a position is touched, so a refusal leaves no half-done position behind.
        if (progress && !progress(done, static_cast<int>(plans.size()))) {
            outcome.stopped = true;
            break;
        }
        const auto [first, last] = plan.Months(month);
        // PLBN is weighed month by month, the others from the start of the period. With 100
        // contracted in both April and May and 70 realised in April, May has a limit of 100 under
        // PLBN, while under PLNR 130 of the joint 200 are still free.
        const bool plbn = plan.schema == u"PLBN";
        // Once later months are reported, a month within its period shows only what it has closed: nothing to mark.
        const bool closedView = laterReports && plan.laterMonth && month + 1 <= last;
        // Stays zero in a closed view, so the figures below are then the stored sums alone.
        Sum delta;
        // The plan positions before stay saved whatever becomes of this one, and the caller must hear which they are.
        bool saving = false;
        try {
            if (!closedView) {
                // PLNR reaches back to the first month of the period, so services of earlier
                // months left unsettled can still be taken into this one.
                const int from = plan.schema == u"PLNR" ? first : month;
                std::vector<Mark> candidates =
                    ReadMarks(year, contract, month, plan.position, {.fromMonth = from, .patients = false}, ownBranch);
                // The realised sums that the limit is tested against, and what the marks change in them.
                const Sum limit = plbn ? plan.Between(plan.contracted, month, month)
                                       : plan.Between(plan.contracted, first, month);
                const Sum realised = plbn ? plan.Between(plan.realised, month, month)
                                          : plan.Between(plan.realised, first, month);
                delta = MarkUpToLimit(candidates, plan.schema, limit.value, realised.value, categories,
                                      {.upToLimit = true});
                // Set only after reading and choosing are done, so that a connection lost earlier
                // is not reported as a save in doubt.
                saving = true;
                outcome.notStored += Changed(candidates) - Save(candidates, year, month);
            }
        } catch (const db::ConnectionError& lost) {
            // Only the commit's lost reply leaves the marks in doubt; a read wrote nothing, and a transaction cut
            // short is rolled back by the server.
            outcome.failure = {plan.position, lost.Message(), saving && lost.IsUnconfirmed()};
            break;
        } catch (const Error& failed) {
            outcome.failure = {plan.position, failed.Message()};
            break;
        }
        // New marks are stamped with the report month, which lies in all three spans, so the same
        // difference goes into each.
        auto with = [&](Sum sum) { return Sum{sum.qty + delta.qty, sum.value + delta.value}; };
        const Sum inMonth = with(plan.Between(plan.realised, month, month));
        const Sum upToMonth = plbn ? inMonth : with(plan.Between(plan.realised, first, month));
        const Sum inPeriod = with(plan.Between(plan.realised, first, last));
        outcome.plans.push_back({plan.position,
                                 {inMonth.qty, upToMonth.qty, inPeriod.qty, inMonth.value, upToMonth.value,
                                  inPeriod.value}});
        ++done;
    }
    // Reports the full count once after a complete run, even one without plan positions; the
    // answer is ignored because nothing is left to stop.
    if (progress && !outcome.stopped && !outcome.failure)
        progress(done, static_cast<int>(plans.size()));
    return outcome;
}

} // namespace report_marking
