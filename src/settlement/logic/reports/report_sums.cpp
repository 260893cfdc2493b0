// What the selected report counts of a plan position, and the conditions that pick its positions.
#include "settlement/logic/reports/monthly_report.h"

#include "core/app_context.h"
#include "data/db.h"
#include "settlement/logic/reports/report_terms.h"

using namespace report_terms;

namespace {


// Reads the first row unchecked, so the statement must yield one. An aggregate without GROUP BY
// does so even when nothing matches, and the COALESCE in the queries then makes the sums 0 instead
// of null.
TRNSprawozdanieImpl::Figures Sum(const db::Statement& statement)
{
    const auto sums = db::FirstRow(statement);
    return {(*sums)["liczba"].AsDecimal(), (*sums)["wartosc"].AsDecimal()};
}

} // namespace

// The conditions of GetAddWhereMies and GetAddWhereMiesNar carry these values, and PositionParams
// starts from the same set, so a query and the condition appended to it agree on every shared
// name.
db::Params TRNSprawozdanieImpl::SelectionParams() const
{
    return {{"UmowaRok", AppCtxGeneral().GetWorkYear()}, {"Miesiac", month_}, {"NrKorekty", correction_}};
}

db::Params TRNSprawozdanieImpl::PositionParams(const QString& position) const
{
    db::Params params = SelectionParams();
    params.Set("UmowaNr", contract_);
    params.Set("KodPozycji", position);
    return params;
}

// Subtracts what was performed externally from each month's plan, up to and including upToMonth. A
// month planned at 100 units of price 10, with 20 units worth 200 done externally, leaves 80 and
// 800. A second ps_real_wyk_zewn row for the same position and month would count that month's plan
// twice.
TRNSprawozdanieImpl::Figures TRNSprawozdanieImpl::Planned(const QString& position, int upToMonth) const
{
    db::Statement sums(R"sql(
        SELECT COALESCE(sum(p.umowa_liczba - COALESCE(z.real_wyk_zewn, 0)), 0) AS liczba,
               COALESCE(sum(p.umowa_liczba * p.umowa_cena - COALESCE(z.real_wart_zewn, 0)), 0) AS wartosc
          FROM ps_plan_umow p
          LEFT JOIN ps_real_wyk_zewn z ON z.umowa_rok = p.umowa_rok AND z.umowa_nr = p.umowa_nr
                                      AND z.kod_pozycji = p.kod_pozycji AND z.miesiac = p.miesiac
         WHERE p.umowa_rok = :UmowaRok AND p.umowa_nr = :UmowaNr AND p.kod_pozycji = :KodPozycji
           AND p.miesiac <= :DoMiesiaca)sql");
    sums.params = PositionParams(position);
    sums.params.Set("DoMiesiaca", upToMonth);
    return Sum(sums);
}

// With 12 as the inclusive bound this is the plan of the whole year; GetLiczWartSwiadNar stops at
// the report month, so in March it sums months 1 to 3.
TRNSprawozdanieImpl::Figures TRNSprawozdanieImpl::GetLiczWartSwiadRok(const QString& position) const
{
    return Planned(position, 12);
}

TRNSprawozdanieImpl::Figures TRNSprawozdanieImpl::GetLiczWartSwiadNar(const QString& position) const
{
    return Planned(position, month_);
}

// A correcting row is joined to the shares of the position it corrects and counts only if that
// position was settled in the month. A full quantity of 30 with earlier shares of 10 and 5 and
// none this month counts 30 - 15 = 15; once the shares reach 30 it no longer counts. Comparing 12
// * year + month orders shares across years: December 2024 is 24300 and January 2025 is 24301. The
// test krotnosc <> 0 also keeps the division by abs(krotnosc) valid.
TRNSprawozdanieImpl::Figures TRNSprawozdanieImpl::GetLiczbaWykonMies(const QString& position) const
{
    // A position split over months counts here with its share of the month; one that has no share of it, with what
    // the earlier months' shares left of it, unless a later share or a correction took it.
    db::Statement sums(R"sql(
        SELECT COALESCE(sum(q.liczba), 0) AS liczba, COALESCE(sum(q.liczba * pr.umowa_cena), 0) AS wartosc
          FROM ps_rozliczenia pr
          LEFT JOIN ps_rozliczenia_roz rr ON rr.id_rozliczenia = COALESCE(pr.id_rozl_kor, pr.id_rozliczenia)
                                         AND rr.miesiac_rozl = :Miesiac
          CROSS JOIN LATERAL (
                SELECT count(*) AS ile, COALESCE(sum(e.lb_jedn_rozlicz), 0) AS jedn,
                       COALESCE(sum(e.lb_jedn_rozlicz) FILTER (WHERE e.rok_rozl = pr.umowa_rok
                                                                  AND e.miesiac_rozl < :Miesiac), 0) AS wczesniej,
                       COALESCE(bool_or(12 * e.rok_rozl + e.miesiac_rozl
                                        > 12 * CAST(:UmowaRok AS integer) + CAST(:Miesiac AS integer)), false) AS pozniej
                  FROM ps_rozliczenia_roz e WHERE e.id_rozliczenia = pr.id_rozliczenia) shares
          CROSS JOIN LATERAL (
                SELECT CASE WHEN rr.id_rozliczenia IS NOT NULL THEN pr.krotnosc * rr.lb_jedn_rozlicz / abs(pr.krotnosc)
                            ELSE pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))
                                 - sign(pr.krotnosc) * shares.wczesniej END AS liczba) q
         WHERE pr.umowa_nr = :UmowaNr AND pr.umowa_rok = :UmowaRok AND pr.kod_pozycji = :KodPozycji
           AND pr.krotnosc <> 0 AND pr.miesiac <= :Miesiac
           AND CASE WHEN pr.fl_korekta = 'T' THEN
                    EXISTS (SELECT 1 FROM ps_rozliczenia k
                              LEFT JOIN ps_rozliczenia_roz kr ON kr.id_rozliczenia = k.id_rozliczenia
                             WHERE k.id_rozliczenia = pr.id_rozl_kor
                               AND COALESCE(kr.miesiac_rozl, k.miesiac_rozl) = :Miesiac)
               ELSE shares.ile = 0 OR rr.id_rozliczenia IS NOT NULL
                    OR (NOT EXISTS (SELECT 1 FROM ps_rozliczenia c WHERE c.id_rozl_kor = pr.id_rozliczenia)
                        AND NOT shares.pozniej
                        AND pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))
                            > shares.jedn) END)sql");
    sums.params = PositionParams(position);
    // The condition is plain text starting with "and", so the query above has to end inside its
    // WHERE clause and use the aliases pr and rr.
    return Sum(sums.Append(GetAddWhereMies()));
}

// Joins every share up to the month, so a split position gives one row per share: shares of 10 in
// January, 5 in February and 15 in April make 15 in March. An unsplit position gives one row with
// its full quantity. GetAddWhereMiesNar then decides which of these rows count.
TRNSprawozdanieImpl::Figures TRNSprawozdanieImpl::GetLiczWartWykonNar(const QString& position) const
{
    db::Statement sums(R"sql(
        SELECT COALESCE(sum(q.liczba), 0) AS liczba, COALESCE(sum(q.liczba * pr.umowa_cena), 0) AS wartosc
          FROM ps_rozliczenia pr
          LEFT JOIN ps_rozliczenia_roz rr ON rr.id_rozliczenia = COALESCE(pr.id_rozl_kor, pr.id_rozliczenia)
                                         AND rr.miesiac_rozl <= :Miesiac
          CROSS JOIN LATERAL (
                SELECT CASE WHEN rr.id_rozliczenia IS NOT NULL THEN pr.krotnosc * rr.lb_jedn_rozlicz / abs(pr.krotnosc)
                            ELSE pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))
                       END AS liczba) q
         WHERE pr.umowa_nr = :UmowaNr AND pr.umowa_rok = :UmowaRok AND pr.kod_pozycji = :KodPozycji
           AND pr.krotnosc <> 0 AND pr.miesiac <= :Miesiac)sql");
    sums.params = PositionParams(position);
    return Sum(sums.Append(GetAddWhereMiesNar()));
}

db::Statement TRNSprawozdanieImpl::GetAddWhereMies() const
{
    const QString year = kYear, month = kMonth, status = kStatus, correction = kCorrection;
    // Correcting rows skip this month test because GetLiczbaWykonMies checks the month of the
    // position they correct. Without laterMonths_, a position that has no settlement month or year
    // yet counts as settled in the report's own.
    QString sql = laterMonths_
                      ? QString(" and (pr.fl_korekta = 'T' or (%1 = :Miesiac and %2 = :UmowaRok))").arg(month, year)
                      : QString(" and (pr.fl_korekta = 'T' or (COALESCE(%1, :Miesiac) = :Miesiac"
                                " and COALESCE(%2, :UmowaRok) = :UmowaRok))")
                            .arg(month, year);
    if (approvedOnly_)
        sql += QString(" and %1 IN ('Z', 'B', 'W', 'P') and pr.nr_generacji IS NOT NULL").arg(status);
    if (markedOnly_)
        sql += QString(" and %1 = :UmowaRok and %2 = :Miesiac").arg(year, month);
    if (confirmedOnly_)
        sql += QString(" and %1 = 'P'").arg(status);
    // A closed report takes exactly the rows bearing its correction number in its month, an open
    // one those with no number yet. A collective report does not look at the number.
    if (!collective_)
        sql += closed_ ? QString(" and %1 = :NrKorekty and %2 = :UmowaRok and %3 = :Miesiac").arg(correction, year, month)
                       : QString(" and %1 IS NULL").arg(correction);
    db::Statement condition(sql);
    condition.params = SelectionParams();
    return condition;
}

db::Statement TRNSprawozdanieImpl::GetAddWhereMiesNar() const
{
    const QString year = kYear, month = kMonth, status = kStatus, correction = kCorrection;
    // A position that has shares, but none up to the month, would come out of the outer join
    // unsplit and count in full; this condition removes it.
    QString sql = " and (rr.id_rozliczenia IS NOT NULL or NOT EXISTS (SELECT 1 FROM ps_rozliczenia_roz x"
                  " WHERE x.id_rozliczenia = COALESCE(pr.id_rozl_kor, pr.id_rozliczenia)))";
    // Shares of the report month count only under a lower correction number: report 2 takes a
    // share numbered 1, but neither one numbered 2 nor one without a number. An unsplit row has no
    // share month, reads as 0 and passes.
    if (!collective_)
        sql += QString(" and (COALESCE(rr.miesiac_rozl, 0) < :Miesiac or (rr.miesiac_rozl = :Miesiac and %1 < :NrKorekty))")
                   .arg(correction);

    // A correcting row is judged by the month in which the position it corrects was settled, an
    // ordinary row by its own year and month.
    QString corrected = QString(kCorrectedSettled).arg("< :Miesiac");
    QString ordinary = QString("%1 = :UmowaRok and %2 < :Miesiac").arg(year, month);
    if (!collective_) {
        corrected += QString(" or (%1 = :Miesiac and COALESCE(rr.nr_korekty_k, pr.nr_korekty) < :NrKorekty)").arg(month);
        ordinary += QString(" or (%1 = :Miesiac and COALESCE(rr.nr_korekty_k, pr.nr_korekty) < :NrKorekty)").arg(month);
    }
    // The brackets matter: corrected may hold an "or", and the conditions added next with "and"
    // would otherwise bind to its last part only.
    QString correcting = QString("(%1)").arg(corrected);
    // Narrows the correcting rows alone, since ordinary rows must have status 'W' or 'P' in any
    // case. The _k status can be named directly because this text is used only where fl_korekta is
    // 'T'.
    if (approvedOnly_)
        correcting += " and COALESCE(rr.status_potw_k, pr.status_potw) IN ('Z', 'B', 'W', 'P') and pr.nr_generacji IS NOT NULL";
    if (markedOnly_)
        correcting += QString(" and %1 = :UmowaRok and %2 < :Miesiac").arg(year, month);
    sql += QString(" and ((pr.fl_korekta = 'T' and %1) or (COALESCE(pr.fl_korekta, 'N') <> 'T'"
                   " and COALESCE(rr.status_potw, pr.status_potw) IN ('W', 'P') and (%2)))")
               .arg(correcting, ordinary);
    // Stands outside the two alternatives, so it holds for correcting and ordinary rows alike.
    if (confirmedOnly_)
        sql += QString(" and %1 = 'P'").arg(status);
    db::Statement condition(sql);
    condition.params = SelectionParams();
    return condition;
}
