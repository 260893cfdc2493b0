/*
 * Lists a patient's results with the ones a referral already cites marked and placed first; both
 * queries share columns and parameters, so one list can show either.
 */
#include "referrals/forms/result_lists.h"

namespace TPF_Skierowania_FunDod {

// The link is matched in the join and not in WHERE, so uncited results stay; a deleted one is
// listed only while this referral cites it.
const char* const kLabResultsQuery = R"sql(
    SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany, w.nazwa::varchar(459), w.opis
      FROM wyniki_badania_lab w
      LEFT JOIN skier_wyniki_badania_lab l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
     WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
     ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST, upper(w.nazwa))sql";

// The name from the joined dictionary wins; the result's own name serves when no dictionary row
// matches.
const char* const kDiagnosticResultsQuery = R"sql(
    SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany,
           coalesce(b.nazwa, w.nazwa)::varchar(459) AS nazwa, w.opis
      FROM wyniki_badania_diag w
      LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
      LEFT JOIN skier_wyniki_badania_diag l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
     WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
     ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST, upper(coalesce(b.nazwa, w.nazwa)))sql";

} // namespace TPF_Skierowania_FunDod
