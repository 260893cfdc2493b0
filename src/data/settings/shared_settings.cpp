/*
 * Saves the logged-on user's last choices through settings of scope U; a number outside its
 * setting's range deletes the stored choice instead.
 */
#include "data/settings/shared_settings.h"

namespace TPF_SysAdmin_FunDod {

void SetDefaultVisitSchemeId(int id)
{
    GetDefaultVisitSchemeId.Save(id);
}

void SetDefaultPrintKP(int choice)
{
    GetDefaultPrintKP.Save(choice);
}

void SetDefaultPrintRefund(int choice)
{
    GetDefaultPrintRefund.Save(choice);
}

void SetDefaultPaymentTerm(int days)
{
    GetDefaultPaymentTerm.Save(days);
}

} // namespace TPF_SysAdmin_FunDod
