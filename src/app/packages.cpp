#include "app/packages.h"

std::vector<Package> AllPackages()
{
    // One line for each module's package, from the lowest module up.
    return {};
}
