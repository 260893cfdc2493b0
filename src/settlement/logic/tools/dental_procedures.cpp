/*
 * Finds the procedures that a visit's positions call for but the visit lacks, inserts them and
 * counts the rest, all in one statement.
 */
#include "settlement/logic/tools/dental_procedures.h"

#include "data/db.h"

namespace TPF_RozlNfz_FunDod {

DentalProcedureCompletion CompleteDentalProcedures(const db::Statement& visits)
{
    // A position without an attribute keeps a null kod_proc through both left joins: it is not
    // inserted but counted in not_found. The position's id within DISTINCT makes that count one
    // per position, even where two share a product.
    db::Statement query(R"frag(WITH chosen AS ()frag");
    query.Append(visits);
    query.Append(R"frag(), missing AS (
        SELECT DISTINCT u.kod_proc, pr.data_od, pr.data_do, pr.id_opi, pr.id_rozliczenia
          FROM ps_rozliczenia pr
          LEFT JOIN diag3_atr u ON u.kod_jedn = pr.kod_jedn
          LEFT JOIN procedury p ON p.id_opi = pr.id_opi AND p.kod_proc = u.kod_proc
         WHERE p.kod_proc IS NULL AND pr.czy_usuniete = '0' AND pr.id_opi IN (SELECT id FROM chosen)),
    added AS (
        INSERT INTO procedury (id_proc, id_opi, klasyf_proc, kod_proc, krotnosc, dt_wykon, dt_zakoncz)
        SELECT nextval('proc_seq'), id_opi, 'ICD94', kod_proc, 1, data_od, data_do FROM missing
         WHERE kod_proc IS NOT NULL
        RETURNING 1)
    SELECT (SELECT count(*) FROM added) AS added,
           (SELECT count(*) FROM missing WHERE kod_proc IS NULL) AS not_found)frag");
    const db::Row counts = *db::FirstRow(query);
    return {counts["added"].AsInt(), counts["not_found"].AsInt()};
}

} // namespace TPF_RozlNfz_FunDod
