/*
 * Finds the institution flagged as the default for a type code.
 */
#include "office/logic/default_institution.h"

#include "data/db.h"

int TPF_Gabinet_FunDod::GetDefaultInstitutionOfType(const QString& type)
{
    return db::Scalar<int>(R"sql(SELECT id_inst FROM typy_inst WHERE kod_typu = :0 AND czy_domyslny = '1')sql", type);
}
