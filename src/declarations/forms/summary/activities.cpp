#include "declarations/activities.h"

Activities DeclarationSummaryActivities()
{
    return {};
}
