// The modules that the program is made of.
#pragma once

#include "shell/program.h"

std::vector<Package> AllPackages();
