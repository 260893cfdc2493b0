/*
 * Registers the screens, dialogs, printouts and forms of the patient package with the gallery,
 * most of them with the input they open on. Forms with an empty first key and Op::New come up as
 * new records; TfDanePacInfo is allowed only Op::Refresh.
 */
#include "patients/forms/documents/document_dialogs.h"
#include "patients/forms/register/patient_summary.h"
#include "patients/forms/withdrawal_date.h"
#include "patients/package.h"
#include "patients/prints/patient_prints.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

// The entries below refer to activities by number, so the package that provides them is named
// first.
GALLERY_PACKAGES(TPF_Pacjent)

GALLERY_ACTIVITY(1201, {"pacjent/id_pac", 1})
GALLERY_ACTIVITY(1202)
GALLERY_ACTIVITY(1210)
GALLERY_ACTIVITY(1203, {"pacjent/id_pac", 1})
GALLERY_DIALOG(TfDataWycofDekl, TfDataWycofDekl::Execute(1))

GALLERY_PRINTOUT(TrDanePacjenta, 1)
GALLERY_PRINTOUT(TrOswiadczeniePacjenta, 37, report::kA5)
GALLERY_PRINTOUT(TrZgodaNaBadanie, 1, report::kA5)

GALLERY_ACTIVITY(1220, {"pacjent/id_pac", 1})
GALLERY_ACTIVITY(1243, {"pacjent/id_pac", 37})
GALLERY_FORM(TfPacUprawnienie, .keys = {{}, 1, "ZK"}, .start = Op::New, .allow = Op::New)
GALLERY_FORM(TfPacUpowaznienie, .keys = {{}, 1}, .start = Op::New, .allow = Op::New)
GALLERY_FORM(TfPacDokumentUE, .keys = {{}, 1}, .start = Op::New, .allow = Op::New)
GALLERY_FORM(TfPacDecyzja, .keys = {{}, 1}, .start = Op::New, .allow = Op::New)
GALLERY_FORM(TfPacDokumentUprawniajacy, .keys = {{}, 1}, .start = Op::New, .allow = Op::New)
GALLERY_FORM(TfPacInneUbezpieczenie, .keys = {{}, 1}, .start = Op::New, .allow = Op::New)
GALLERY_FORM(TfDanePacInfo, .keys = {1}, .allow = Op::Refresh)
