/*
 * Looks up in the database the names that a printout's head shows for the owner and the visit
 * type.
 */
#include "scheduling/prints/schedule_scope.h"

#include "data/db.h"

QString ScheduleScope::OwnerText() const
{
    const QString& code = IsOfStaff() ? staff : place;
    return code + " - " + db::Scalar<QString>(R"sql(SELECT nazwa FROM zasob WHERE idk_zas = :0)sql", code);
}

QString ScheduleScope::CellName() const
{
    return db::Scalar<QString>(R"sql(SELECT nazwa FROM ter_r_wydarz WHERE id_r_wyd = :0)sql", cell);
}
