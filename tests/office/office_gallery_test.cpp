/*
 * Produces pictures of the office's screens and printouts for a gallery, all from the demo data.
 * DemoVisit picks one closed visit with an interview, and PatientOf leads from it to the patient,
 * so screens and prints that need a key show filled-in records. Screens are reached in two ways:
 * as activities in a running shell, or as single forms opened with just their keys. Printouts are
 * prepared from a visit's id or from the history's HTML.
 */
#include "data/db.h"
#include "office/forms/history/visit_history_view.h"
#include "office/forms/recommendations/recommendations_dialog.h"
#include "office/forms/templates/template_dialogs.h"
#include "office/forms/visit/comment_dialog.h"
#include "office/forms/vital_signs/chronic_drugs.h"
#include "office/forms/window/office_window.h"
#include "office/package.h"
#include "office/prints/recommendations.h"
#include "office/prints/visit_history.h"
#include "office/prints/visit_summary.h"
#include "patients/package.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

// Used again through GalleryPackages() by the tests that build a shell of their own.
GALLERY_PACKAGES(TPF_Pacjent, TPF_Gabinet)

namespace {

/// The first doctor's latest closed visit that has an interview.
int DemoVisit()
{
    // The condition on the interview also drops visits where it is null. Taking the latest one by
    // dt_od gives the tests here the same visit, so their pictures agree.
    return db::Scalar<int>(R"(SELECT o.id_opi FROM opieka o JOIN wyniki_wizyta w USING (id_opi)
                               WHERE o.id_lek_prow = 13 AND o.status_gab = 'WYP' AND w.wywiad <> ''
                               ORDER BY o.dt_od DESC LIMIT 1)");
}

int PatientOf(int visit)
{
    return db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
}

} // namespace

GALLERY_ACTIVITY(3010)
GALLERY_ACTIVITY(3028)
GALLERY_ACTIVITY(3100)
GALLERY_ACTIVITY(3110)

TEST_F(Gallery, Activity3003)
{
    // The shell logs its own user on, so the fixture's session ends first. DemoVisit reads the
    // database directly and works without one.
    user.reset();
    const int visit = DemoVisit();
    RunningShell shell(GalleryPackages(), "lekarz1");
    // The window needs the visit, the patient and the booking as context; status R goes with a
    // visit that is already closed.
    shell.ExhibitActivity(3003, {{"opieka/id_opi", visit},
                                 {"pacjent/id_pac", PatientOf(visit)},
                                 {"ter_wydarzenie/id_wydarzenia", 1},
                                 {"ter_wydarzenie/status", "R"}});
}

TEST_F(Gallery, TfNowyGabinetPages)
{
    user.reset();
    const int visit = DemoVisit();
    RunningShell shell(GalleryPackages(), "lekarz1");
    shell.Start(3003, {{"opieka/id_opi", visit},
                       {"pacjent/id_pac", PatientOf(visit)},
                       {"ter_wydarzenie/id_wydarzenia", 1},
                       {"ter_wydarzenie/status", "R"}});
    // Both pages are taken from one window, one after the other, so the second picture depends on
    // the first click having worked.
    shell.Click("Procedury");
    Exhibit(shell.window, "form-TfGabinetProcedury");
    shell.Click("Historia wizyt");
    Exhibit(shell.window, "form-TfHistoriaWizyt");
}

TEST_F(Gallery, TfHistoriaWizyt)
{
    Exhibit(*OpenForm<TfHistoriaWizyt>({.keys = {PatientOf(DemoVisit())}, .allow = Op::Refresh}),
            "form-TfHistoriaWizyt-3006");
}

TEST_F(Gallery, TfKomentarz)
{
    Exhibit(*OpenForm<TfKomentarz>({.keys = {DemoVisit()}, .allow = Op::Refresh}), "form-TfKomentarz");
}

TEST_F(Gallery, TfZalecenia)
{
    Exhibit(*OpenForm<TfZalecenia>({.keys = {DemoVisit()}, .allow = Op::Refresh}), "form-TfZalecenia");
}

// Opens on a new template, so no key is needed and the dialog shows its blank state.
GALLERY_FORM(TfSchematWizyty, .start = Op::New, .allow = Op::New)

TEST_F(Gallery, TrPodsumowanieWizytyA4)
{
    ExhibitPrintout(TrPodsumowanieWizytyA4(DemoVisit()).Prepare(), "TrPodsumowanieWizytyA4");
}

TEST_F(Gallery, TrHistoriaWizyt)
{
    // The print takes the HTML that the form has built, so paper and screen show the same history.
    // The form must therefore be open and refreshed first.
    auto view = OpenForm<TfHistoriaWizyt>({.keys = {PatientOf(DemoVisit())}, .allow = Op::Refresh});
    ExhibitPrintout(TrHistoriaWizyt("Historia wizyt", view->Html()).Prepare(), "TrHistoriaWizyt");
}

TEST_F(Gallery, TrPodsumowanieWizytyA5)
{
    ExhibitPrintout(TrPodsumowanieWizytyA5(DemoVisit()).Prepare(), "TrPodsumowanieWizytyA5");
}

GALLERY_ACTIVITY(3020)

TEST_F(Gallery, TfDaneMedLekiStale)
{
    // Delete is allowed here besides Refresh, unlike for the other single forms, so the picture
    // includes what depends on that permission.
    Exhibit(*OpenForm<TfDaneMedLekiStale>({.keys = {PatientOf(DemoVisit())}, .allow = Op::Refresh | Op::Delete}),
            "form-TfDaneMedLekiStale");
}

TEST_F(Gallery, TfHistoriaBadanFiz)
{
    Exhibit(*OpenForm<TfHistoriaBadanFiz>({.keys = {PatientOf(DemoVisit())}, .allow = Op::Refresh}),
            "form-TfHistoriaBadanFiz");
}

TEST_F(Gallery, TrZaleceniaA5)
{
    ExhibitPrintout(TrZaleceniaA5(DemoVisit()).Prepare(), "TrZaleceniaA5");
}

TEST_F(Gallery, TrZaleceniaRec)
{
    ExhibitPrintout(TrZaleceniaRec(DemoVisit()).Prepare(), "TrZaleceniaRec");
}
