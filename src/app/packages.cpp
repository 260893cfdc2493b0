#include "app/packages.h"

#include "patients/package.h"
#include "scheduling/package.h"

std::vector<Package> AllPackages()
{
    // One line for each module's package, from the lowest module up.
    return {
        TPF_Pacjent,
        TPF_Rezerwacje,
    };
}
