#include "scheduling/package.h"

#include "scheduling/activities.h"
#include "shell/program.h"

void TPF_Rezerwacje([[maybe_unused]] Program& program) {}
