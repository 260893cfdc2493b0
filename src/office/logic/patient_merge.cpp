/*
 * Serves the merging of two patients: one function tests whether their visits clash, the other
 * moves the rows from one to the other. The move does not run the test itself.
 */
#include "office/logic/patient_merge.h"

#include "data/db.h"

namespace TPF_Gabinet_FunDod {

bool CarePeriodsDoNotOverlap(int firstPatient, int secondPatient)
{
    // OVERLAPS leaves out the end of a period, so a visit until 10:00 and another from 10:00 do
    // not clash.
    return !db::Scalar<bool>(R"sql(
        SELECT EXISTS (SELECT FROM opieka a JOIN opieka b ON b.idk_jos = a.idk_jos
                        WHERE a.id_pac = :0 AND b.id_pac = :1 AND a.czy_aktualna AND b.czy_aktualna
                          AND (a.dt_od, a.dt_do) OVERLAPS (b.dt_od, b.dt_do)))sql",
                             firstPatient, secondPatient);
}

void MovePatientRecords(int targetPatient, int sourcePatient)
{
    db::InTransaction([&] {
        // A table missing from this list keeps its rows with the source patient.
        for (const char* table : {"wyk_elecz", "opieka", "skierowanie", "recepta", "zwol_lekar", "ter_wydarzenie"})
            db::Execute(QString(R"frag(UPDATE %1 SET id_pac = :0 WHERE id_pac = :1)frag").arg(table), targetPatient,
                        sourcePatient);
    });
}

} // namespace TPF_Gabinet_FunDod
