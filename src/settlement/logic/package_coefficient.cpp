/*
 * Looks up one coefficient by joining package positions to the contract plan on package and year.
 */
#include "settlement/logic/package_coefficient.h"

#include "data/db.h"

double TPF_RozlNfz_FunDod::GetPackageCoefficient(int year, const QString& contract, const QString& position, int month,
                                                 const QString& unit)
{
    // An incomplete key can't identify a position, so the query is spared.
    if (year <= 0 || contract.isEmpty() || position.isEmpty() || month <= 0 || unit.isEmpty())
        return 0;
    const auto found = db::FirstRow(R"sql(
        SELECT pp.wspolczynnik FROM ps_pakiety_pozycje pp JOIN ps_plan_umow pu
            ON pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok
         WHERE pp.rok = :0 AND pu.umowa_nr = :1 AND pu.kod_pozycji = :2 AND pu.miesiac = :3 AND pp.kod_jedn = :4
         LIMIT 1)sql",
                                    year, contract, position, month, unit);
    // A NULL coefficient also gives 0, so the result doesn't tell it from a missing position.
    return found && (*found)[0].HasValue() ? (*found)[0].AsDouble() : 0;
}
