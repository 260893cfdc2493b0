#include "data/dictionaries/registry.h"
#include "declarations/package.h"
#include "declarations/prints/declaration_forms.h"
#include "patients/package.h"
#include "support/screens/printouts.h"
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
GALLERY_ACTIVITY(1741)
GALLERY_ACTIVITY(1710)
GALLERY_ACTIVITY(1702, {"poz_deklaracja/lid_dekl", 1}, {"poz_deklaracja/nr_inst_rum", "1"})
GALLERY_ACTIVITY(1730)
GALLERY_ACTIVITY(1588)
GALLERY_ACTIVITY(1577)
GALLERY_DIALOG(TfSluSzkoly, Slu().ChooseItem("QOLT&MS_SZKOLY_REGON"))
GALLERY_DIALOG(TfSluTypySzkol, Slu().ChooseItem("QOLT&MS_TYP_SZKOLY"))
GALLERY_DIALOG(TfSluPersonel, Slu().ChooseItem("QOLT&PERSONEL_POZ", {}, {"L"}))

GALLERY_PRINTOUT(TqrDeklaracjaStrona1, "L", true, true)
GALLERY_PRINTOUT(TqrDeklaracjaStrona2)
GALLERY_PRINTOUT(TqrDeklRapWycof)
GALLERY_PRINTOUT(TrDeklaracjaZlozenie)
GALLERY_PRINTOUT(TqrDEKLDruk, 1)
