#include "patients/forms/withdrawal_date.h"
#include "patients/package.h"
#include "patients/prints/patient_prints.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_Pacjent)

GALLERY_ACTIVITY(1201, {"pacjent/id_pac", 1})
GALLERY_ACTIVITY(1202)
GALLERY_ACTIVITY(1210)
GALLERY_ACTIVITY(1203, {"pacjent/id_pac", 1})
GALLERY_DIALOG(TfDataWycofDekl, TfDataWycofDekl::Execute(1))

GALLERY_PRINTOUT(TrDanePacjenta, 1)
GALLERY_PRINTOUT(TrOswiadczeniePacjenta, 1, report::kA5)
GALLERY_PRINTOUT(TrZgodaNaBadanie, 1, report::kA5)
