// The activities of the chart dictionaries: each a list with its dialog below.
#pragma once

#include "shell/activity.h"

Activities ChartDictionaryActivities();
/// At logon: the chooser of the chart's graphics.
void AttachGraphicsChooser();
