#include "declarations/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Pacjent, TPF_Dekl)

GALLERY_ACTIVITY(1701)
GALLERY_ACTIVITY(1706)
GALLERY_ACTIVITY(1705, {"summary/rows", "180"}, {"summary/selected", 2},
                 {"summary/filter", "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja"})
GALLERY_ACTIVITY(1720)
GALLERY_ACTIVITY(1704, {"summary/rows", "180"}, {"summary/selected", 2},
                 {"summary/filter", "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja"})
GALLERY_ACTIVITY(1708, {"summary/rows", "180"}, {"summary/selected", 0},
                 {"summary/filter", "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja"})
