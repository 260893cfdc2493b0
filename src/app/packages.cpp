/*
 * Gathers the package functions of the modules into one list, which the program is built from. The
 * functions are only named here, not called, and a new module needs both its header and its entry
 * in the list.
 */
#include "app/packages.h"

#include "admin/package.h"
#include "commercial/package.h"
#include "declarations/package.h"
#include "dental/package.h"
#include "office/package.h"
#include "patients/package.h"
#include "payer_export/package.h"
#include "payer_import/package.h"
#include "prescriptions/package.h"
#include "referrals/package.h"
#include "registers/package.h"
#include "scheduling/package.h"
#include "settlement/package.h"

std::vector<Package> AllPackages()
{
    // One line for each module's package, from the lowest module up.
    return {
        TPF_SysAdmin, TPF_Rejestry,    TPF_Pacjent, TPF_Komercja,     TPF_Rezerwacje, TPF_Gabinet,
        TPF_Recepty,  TPF_Skierowania, TPF_Dekl,    TPF_Stomatologia, TPF_RozlNFZ,    TPF_Komunikacja, TPF_Komunikacja_Importy,
    };
}
