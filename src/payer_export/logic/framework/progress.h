// The export speaks the platform's one progress protocol.
#pragma once

#include "platform/values/progress.h"
