/*
 * Removes a commercial visit within one transaction: its executed services first let go of their
 * payment, bills and refund, so that nothing points at those documents when they are deleted, and
 * the bookings and the visit itself come last.
 */
#include "commercial/logic/documents.h"
#include "data/db.h"
#include "office/logic/visit_deletion.h"
#include "scheduling/logic/bookings.h"

void TWizytaKom::DeleteCommercialData(int visitId)
{
    db::InTransaction([visitId] {
        db::Execute(R"sql(
            UPDATE opieka_wyk_uslugi
               SET id_platnosci = NULL, id_rachunku_pac = NULL, id_rachunku_kontr = NULL, id_zwrotu = NULL
             WHERE id_opi = :0)sql",
                    visitId);
        db::Execute(R"sql(DELETE FROM opieka_platnosci WHERE id_opi = :0)sql", visitId);
        db::Execute(R"sql(DELETE FROM opieka_rachunki WHERE id_opi = :0)sql", visitId);
        db::Execute(R"sql(DELETE FROM opieka_zwroty WHERE id_opi = :0)sql", visitId);
        TPF_Rezerwacje_FunDod::UndoVisitBookings(visitId);
        TPF_Gabinet_FunDod::DeleteVisit(visitId);
    });
}
