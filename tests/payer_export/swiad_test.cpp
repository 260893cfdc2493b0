#include "payer_export/logic/swiad/swiad_exporter.h"
#include "support/database.h"
