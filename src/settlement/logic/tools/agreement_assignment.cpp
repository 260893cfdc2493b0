/*
 * Builds one PostgreSQL statement around the caller's list of ids: it picks plan terms for each
 * position, updates the positions that may move, and counts the listed rows that stayed.
 */
#include "settlement/logic/tools/agreement_assignment.h"

#include "data/db.h"

namespace TPF_RozlNfz_FunDod {

AgreementAssignment AssignPositionsToAgreement(const db::Statement& positions, const QString& agreement,
                                               std::optional<int> distinguisher)
{
    // Where the plan offers several positions, the first by its code decides, for every run alike.
    db::Statement query(R"frag(WITH chosen AS ()frag");
    query.Append(positions);
    // Price and distinguisher come from the same plan row as the lowest kod_pozycji; a missing
    // price becomes 0. A null status_potw counts as changeable, while P and W find terms but are
    // held back in the update. Ten listed rows with seven updated give total 10 and unchanged 3; a
    // null id also counts as unchanged.
    query.Append(R"frag(), terms AS (
        SELECT DISTINCT ON (pr.id_rozliczenia) pr.id_rozliczenia, pu.kod_pozycji, pu.wyroznik, pu.umowa_cena,
               pr.status_potw
          FROM ps_rozliczenia pr
          JOIN ps_plan_umow pu ON pu.umowa_rok = pr.umowa_rok AND pu.miesiac = pr.miesiac AND pu.kod_prod = pr.kod_prod
          JOIN ps_pakiety_pozycje pp ON pp.rok = pu.umowa_rok AND pp.id_pakietu = pu.id_pakietu
                                    AND pp.kod_jedn = pr.kod_jedn
         WHERE pr.czy_usuniete = '0' AND pr.id_rozliczenia IN (SELECT id FROM chosen) AND pu.umowa_nr = :0
           AND pu.wyroznik = COALESCE(CAST(:1 AS integer), pr.wyroznik)
         ORDER BY pr.id_rozliczenia, pu.kod_pozycji),
    changed AS (
        UPDATE ps_rozliczenia pr
           SET umowa_nr = :0, kod_pozycji = t.kod_pozycji, umowa_cena = COALESCE(t.umowa_cena, 0),
               wyroznik = t.wyroznik, status_rozl = '0', status_potw = 'N', nr_generacji = NULL,
               nr_wersji = pr.nr_wersji + 1
          FROM terms t
         WHERE pr.id_rozliczenia = t.id_rozliczenia AND COALESCE(t.status_potw, '') NOT IN ('P', 'W')
        RETURNING pr.id_rozliczenia)
    SELECT count(*) AS total, count(*) FILTER (WHERE COALESCE(id, 0) NOT IN (SELECT id_rozliczenia FROM changed)) AS unchanged
      FROM chosen)frag",
                 agreement, distinguisher ? Variant(*distinguisher) : Variant::Null());
    // The counts are aggregates without grouping, so one row comes back even for an empty list, as
    // 0 and 0.
    const db::Row counts = *db::FirstRow(query);
    return {counts["total"].AsInt(), counts["unchanged"].AsInt()};
}

} // namespace TPF_RozlNfz_FunDod
