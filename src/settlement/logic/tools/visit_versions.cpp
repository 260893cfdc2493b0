#include "settlement/logic/tools/visit_versions.h"

#include "data/db.h"
#include "settlement/logic/tools/browse_rows.h"

namespace TPF_RozlNfz_FunDod {

int RaiseVisitVersions(const std::vector<int>& visits, int step)
{
    db::Execute(R"sql(
        UPDATE opieka SET akt_nr_wersji = akt_nr_wersji + CAST(:0 AS integer),
                          akt_nr_wersji_rozl = akt_nr_wersji_rozl + CAST(:0 AS integer)
         WHERE id_opi = ANY(CAST(:1 AS integer[])))sql",
                step, Variant(visits));
    return static_cast<int>(visits.size());
}

int RaiseVisitVersions(const db::Statement& browse, int step)
{
    // One statement for the whole list; each row counts, as it would when the list is walked.
    db::Statement query(R"frag(WITH chosen AS ()frag");
    query.Append(BrowseColumn(browse, "id_opi"));
    query.Append(R"frag(), raised AS (
        UPDATE opieka SET akt_nr_wersji = akt_nr_wersji + CAST(:0 AS integer),
                          akt_nr_wersji_rozl = akt_nr_wersji_rozl + CAST(:0 AS integer)
         WHERE id_opi IN (SELECT id_opi FROM chosen) RETURNING 1)
        SELECT count(*) FROM chosen)frag",
                 step);
    return db::Scalar<int>(query);
}

} // namespace TPF_RozlNfz_FunDod
