#include "settlement/logic/tools/visit_versions.h"

#include "data/db.h"

namespace TPF_RozlNfz_FunDod {

int RaiseVisitVersions(const db::Statement& visits, int step)
{
    // One statement for all of them, however many the list holds.
    db::Statement query(R"frag(WITH chosen AS ()frag");
    query.Append(visits);
    query.Append(R"frag(), raised AS (
        UPDATE opieka_eksport SET akt_nr_wersji = akt_nr_wersji + CAST(:0 AS integer),
                          akt_nr_wersji_rozl = akt_nr_wersji_rozl + CAST(:0 AS integer)
         WHERE id_opi IN (SELECT id FROM chosen) RETURNING 1)
        SELECT count(*) FROM chosen)frag",
                 step);
    return db::Scalar<int>(query);
}

} // namespace TPF_RozlNfz_FunDod
