/*
 * Puts the forms, dialogs and printouts of the patient records on show in the gallery. Those that
 * only need opening are one macro line each; the tests below handle the ones that need a page
 * turned, rows inserted or another logon first. Patient and LabResult look up demo rows when they
 * are called, so the lists and the result printouts draw on the same patient.
 */
#include "office/forms/records/anthropometry.h"
#include "office/forms/records/nursing/nursing_card.h"
#include "office/forms/records/nursing/nursing_tab.h"
#include "office/prints/records/nursing_card_prints.h"
#include "office/forms/records/pregnancy/pregnancy_card.h"
#include "office/forms/records/pregnancy/pregnancy_tab.h"
#include "office/forms/records/results/referral_chooser.h"
#include "office/forms/records/results/scanning.h"
#include "office/forms/records/results/stays_consultations.h"
#include "office/forms/records/results/test_results.h"
#include "office/prints/records/result_prints.h"
#include "data/db.h"
#include "office/forms/medical_data/medical_data_window.h"
#include "office/package.h"
#include "support/screens/gallery.h"
#include "support/screens/printouts.h"

namespace {

// Taking the lowest id gives the same row on each call as long as the table is unchanged, and
// Patient relies on that.
int LabResult()
{
    return db::Scalar<int>("SELECT min(id_wyniku) FROM wyniki_badania_lab");
}
/// Has lab results and measurements.
int Patient()
{
    // Derived from the result rather than fixed, so the patient is sure to own the result that the
    // printouts show.
    return db::Scalar<int>("SELECT id_pac FROM wyniki_badania_lab WHERE id_wyniku = :0", LabResult());
}

} // namespace

// The preprocessor does not treat braces as grouping, so the commas inside .keys split these
// initialisers into several macro arguments. The lists start from an existing patient, while the
// editors with Op::New leave their first key empty because the row does not exist yet.
GALLERY_FORM(TfDaneMedAntropometria, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfWynikAntropometria, .keys = {{}, 1}, .start = Op::New, .allow = Op::Refresh | Op::New)
GALLERY_FORM(TfDaneMedBadaniaLab, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfDaneMedBadaniaDiag, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfDaneMedKonsultacje, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfDaneMedHospitalizacje, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfWynikBadaniaLab, .keys = {{}, 1}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit)
GALLERY_FORM(TfWynikBadaniaDiag, .keys = {{}, 1}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit)
GALLERY_FORM(TfKonsultacja, .keys = {{}, 1}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit)
GALLERY_FORM(TfHospitalizacja, .keys = {{}, 1}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit)
GALLERY_FORM(TfWyborSkierowaniaBadanieLab, .keys = {Patient()}, .allow = Op::Refresh | Op::Choice)
GALLERY_FORM(TfWyborSkierowaniaBadanieDiag, .keys = {Patient()}, .allow = Op::Refresh | Op::Choice)
GALLERY_PRINTOUT(TrWynikBadaniaLabA4, LabResult())
GALLERY_PRINTOUT(TrWynikBadaniaLabA5, LabResult())
GALLERY_PRINTOUT(TrWynikBadaniaLabRec, LabResult())
GALLERY_DIALOG(TfSkanZalacznika, TfSkanZalacznika::Execute())
GALLERY_FORM(TfDaneMedKartyCiazy, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfKartaCiazy, .keys = {{}, {}, Patient(), 0, "1"}, .start = Op::New, .allow = kFullAccess)
GALLERY_FORM(TfDaneMedKartyOpiekiPiel, .keys = {Patient(), 0, "1"})
GALLERY_FORM(TfKartaOpiekiPiel, .keys = {{}, {}, 5, 0}, .start = Op::New, .allow = kFullAccess)

TEST_F(Gallery, TfKartaOpiekiPielPages)
{
    // The card is new and is never saved here; only its pages are pictured.
    auto card = OpenForm<TfKartaOpiekiPiel>({.keys = {{}, {}, 5, 0}, .start = Op::New, .allow = kFullAccess});
    // These are the captions that Click looks for, so the line breaks and hyphens in them have to
    // match the form.
    const char* const pages[] = {"Stan zdrowia cz. 1", "Wywiad środowiskowo-\n-rodzinny cz. 1",
                                 "Dane o funkcjonalności\nświadczeniobiorcy cz. 1",
                                 "Dane o funkcjonalności\nświadczeniobiorcy cz. 2"};
    // Raised before use, so the pictures are numbered from page1 to page4 in the order of the
    // array. Reordering the captions would give the existing names to other pages.
    int n = 0;
    for (const char* page : pages)
        Exhibit(card.Click(page).Widget(), QString("form-TfKartaOpiekiPiel-page%1").arg(++n));
}

TEST_F(Gallery, TrKartaOpiekiPiel)
{
    const int visit = db::Scalar<int>("SELECT min(id_opi) FROM opieka WHERE id_pac = 5");
    // With min() and max() the SELECT yields a single row however many people lekarz holds, so
    // exactly one card is inserted and its id returned.
    const int card = db::Scalar<int>(R"(
        INSERT INTO karta_opieki_piel (id_pac, id_lekarza_poz, id_pielegniarki_poz, stan_zdr_czy_zdrowy,
                                       war_byt_dom, war_byt_pietro, kontakt_czy_latwy, zagr_czy_choroby, zagr_choroby)
        SELECT 5, min(id_lekarza), max(id_lekarza), false, 'M', 2, true, true, 'cukrzyca' FROM lekarz
        RETURNING id_karty)");
    // The entry ties the card to the visit, and the second printout is addressed by that pair.
    db::Execute("INSERT INTO karta_opieki_piel_wpis (id_karty, id_opi, opis) VALUES (:0, :1, 'opatrunek rany')", card,
                visit);
    ExhibitPrintout(TrKartaOpiekiPiel(card).Prepare(), "TrKartaOpiekiPiel");
    ExhibitPrintout(TrWpisKartyOpiekiPiel(visit, card).Prepare(), "TrWpisKartyOpiekiPiel");
}

TEST_F(Gallery, TfKartaCiazyEntries)
{
    const int visit = db::Scalar<int>("SELECT max(id_opi) FROM opieka WHERE id_pac = :0", Patient());
    // The status is written straight to the table, before the card is opened with this visit among
    // its keys.
    db::Execute("UPDATE opieka SET status_gab = 'POB' WHERE id_opi = :0", visit);
    auto card = OpenForm<TfKartaCiazy>({.keys = {{}, {}, Patient(), visit, "1"}, .start = Op::New, .allow = kFullAccess});
    Exhibit(card.Click("Wizyty").Widget(), "form-TfKartaCiazy-entries");
}

TEST_F(Gallery, TfGabinetDaneMedResults)
{
    user.reset();
    // The logon is replaced by one that carries the TPF_Gabinet package before the window is
    // opened.
    user.emplace(std::vector<Package>{TPF_Gabinet}, "lekarz1");
    auto window = OpenForm<TfGabinetDaneMed>({.keys = {Patient(), 0, QString()}});
    window->ShowTab(MedicalDataTab::LabTests);
    // Comes between switching the tab and taking the picture, so that the picture is of the lab
    // tests.
    Settle();
    Exhibit(window.Widget(), "form-TfGabinetDaneMed-results");
}
