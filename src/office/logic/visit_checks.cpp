/*
 * Answers yes-or-no questions about one visit, given its id_opi, and changes no data. The checks
 * share no state and can be called in any order. An answer holds only for the moment of its query,
 * so visit_deletion.cpp asks again once it has removed settlement positions.
 */
#include "office/logic/visit_checks.h"

#include "data/db.h"

namespace TPF_Gabinet_FunDod {

bool IsVisitCommercial(int visit)
{
    return db::Scalar<bool>(R"sql(SELECT czy_komercyjna FROM opieka WHERE id_opi = :0)sql", visit);
}

bool IsVisitWithdrawn(int visit)
{
    return db::Scalar<bool>(R"sql(SELECT NOT czy_aktualna FROM opieka WHERE id_opi = :0)sql", visit);
}

// One version number above 0 is enough: 0 and 3 make the visit exported, 0 and 0 do not.
bool IsVisitExported(int visit)
{
    return db::Scalar<bool>(R"sql(
        SELECT eksp_nr_wersji > 0 OR eksp_nr_wersji_rozl > 0 FROM opieka_eksport WHERE id_opi = :0)sql",
                            visit);
}

bool VisitHasCommercialPayments(int visit)
{
    return db::Scalar<bool>(R"sql(
        SELECT EXISTS (SELECT FROM opieka_platnosci WHERE id_opi = :0)
            OR EXISTS (SELECT FROM opieka_rachunki WHERE id_opi = :0)
            OR EXISTS (SELECT FROM opieka_wyk_uslugi WHERE id_opi = :0 AND id_rachunku_kontr IS NOT NULL))sql",
                            visit);
}

// A row that corrects another one (id_rozl_kor set) does not count itself. A deleted row goes on
// counting until a correction of it reaches status 'P', so with a correction still at 'N' the
// answer stays true. IS DISTINCT FROM drops a deleted row of status 'Z' but keeps one whose status
// is null.
bool VisitHasActiveSettlement(int visit)
{
    return db::Exists(R"sql(
        SELECT 1 FROM opieka o JOIN ps_rozliczenia r ON r.id_opi = o.id_opi
         WHERE o.id_opi = :0 AND o.czy_aktualna AND r.id_rozl_kor IS NULL
           AND (r.status_potw, r.czy_usuniete) IS DISTINCT FROM ('Z', '1')
           AND (r.czy_usuniete = '0' OR NOT EXISTS (SELECT FROM ps_rozliczenia k
                                                     WHERE k.id_rozl_kor = r.id_rozliczenia AND k.status_potw = 'P')))sql",
                      visit);
}

bool VisitHasSettlementPositions(int visit)
{
    return db::Exists(R"sql(SELECT 1 FROM ps_rozliczenia WHERE id_opi = :0)sql", visit);
}

bool VisitHasConfirmedSettlement(int visit)
{
    return db::Exists(R"sql(SELECT 1 FROM ps_rozliczenia WHERE id_opi = :0 AND status_potw <> 'N')sql", visit);
}

bool IsVisitOnWaitingList(int visit)
{
    return db::Exists(R"sql(SELECT 1 FROM plan_przyjecie WHERE id_opi_realiz = :0)sql", visit);
}

// A visit that cites its own referral is not a continuation, hence the second condition.
bool IsReferralUsedInContinuation(int visit)
{
    return db::Exists(R"sql(SELECT 1 FROM opieka WHERE id_opi_skier = :0 AND id_opi <> :0)sql", visit);
}

bool VisitHasActiveAppointment(int visit)
{
    return db::Exists(R"sql(SELECT 1 FROM ter_wydarzenie WHERE id_opi = :0 AND status <> 'O')sql", visit);
}

} // namespace TPF_Gabinet_FunDod
