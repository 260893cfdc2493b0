/*
 * Decides whose schedule a printout shows: the person whenever the scope has one, otherwise the
 * place. The counterpart column is then the opposite one, so its name must be among the columns a
 * caller's query selects.
 */
#include "scheduling/prints/schedule_owner.h"

#include "data/db.h"

ScheduleOwner::ScheduleOwner(const ScheduleScope& scope)
{
    const bool isPerson = !scope.resource.isEmpty();
    code = isPerson ? scope.resource : scope.place;
    label = isPerson ? "Osoba:" : "Miejsce:";
    counterpartTitle = isPerson ? "Miejsce" : "Osoba";
    counterpartField = isPerson ? "idk_zas_miejsca" : "idk_zas";
}

QString ScheduleOwner::Text() const
{
    return code + " - " + db::Scalar<QString>(R"sql(SELECT nazwa FROM zasob WHERE idk_zas = :0)sql", code);
}

QString CellNameOf(const ScheduleScope& scope)
{
    return db::Scalar<QString>(R"sql(SELECT nazwa FROM ter_r_wydarz WHERE id_r_wyd = :0)sql", scope.visitType);
}
