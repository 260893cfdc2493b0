/*
 * Finds a patient's previous visit and reads what was recorded there. GetPreviousVisitInCell does
 * the search, and the other getters call it and then query by the id it returns. They all take the
 * id of the present visit, never of the previous one, and repeat the search on each call.
 */
#include "office/logic/previous_visit.h"

#include "data/db.h"

namespace TPF_Gabinet_FunDod {

// Earlier means a strictly smaller dt_od, and on a tie the higher id_opi wins: for a visit at
// 10:00, with visits 5 and 7 both at 9:00, the result is 7.
int GetPreviousVisitInCell(int visit)
{
    // Materialized, so that the search goes through the patient's few visits and not backwards through the cell's.
    return db::Scalar<int>(R"sql(
        WITH earlier AS MATERIALIZED (
            SELECT p.id_opi, p.dt_od FROM opieka o JOIN opieka p ON p.id_pac = o.id_pac AND p.idk_jos = o.idk_jos
             WHERE o.id_opi = :0 AND p.czy_aktualna AND p.dt_od < o.dt_od
        )
        SELECT id_opi FROM earlier ORDER BY dt_od DESC, id_opi DESC LIMIT 1)sql",
                           visit);
}

std::vector<TRozpoznanie> GetPreviousVisitDiagnoses(int visit)
{
    const int previous = GetPreviousVisitInCell(visit);
    std::vector<TRozpoznanie> diagnoses;
    // False sorts before true, so 'ZAS' comes first. IS DISTINCT FROM also gives true for a NULL
    // znacz_chor, which thus sorts with the rest.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT kod_ch, klasyf_ch, r.znacz_chor, k.nazwa
               FROM chor_rozp r JOIN kod_choroby k USING (klasyf_ch, kod_ch)
              WHERE r.id_opi = :0 AND r.id_elecz = 'ROKON'
              ORDER BY r.znacz_chor IS DISTINCT FROM 'ZAS', kod_ch)sql",
                                       previous))
        diagnoses.push_back({.id_opi = previous,
                             .kod_ch = row["kod_ch"].AsString(),
                             .klasyf_ch = row["klasyf_ch"].AsString(),
                             .znacz_chor = row["znacz_chor"].AsString(),
                             .diseaseName = row["nazwa"].AsString()});
    return diagnoses;
}

QString GetPreviousVisitInterview(int visit)
{
    return db::Scalar<QString>(R"sql(SELECT wywiad FROM wyniki_wizyta WHERE id_opi = :0)sql",
                               GetPreviousVisitInCell(visit));
}

QString GetPreviousVisitExamination(int visit)
{
    return db::Scalar<QString>(R"sql(SELECT badanie_fiz FROM wyniki_wizyta WHERE id_opi = :0)sql",
                               GetPreviousVisitInCell(visit));
}

} // namespace TPF_Gabinet_FunDod
