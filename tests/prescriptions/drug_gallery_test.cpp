/*
 * Opens the drug forms and the editors of related dictionaries once each, to be exhibited in the
 * gallery. Most entries give just a form with its keys, start and allowed operations, and the
 * macros do the rest. The two windows at the end have tests of their own, because a
 * SimulatedDrugLibrary has to exist before they open and for as long as they are shown.
 */
#include "data/db.h"
#include "drug_library_simulator.h"
#include "prescriptions/forms/dictionaries/item_editors.h"
#include "prescriptions/forms/drugs/drug_dictionary.h"
#include "prescriptions/forms/drugs/drug_editors.h"
#include "prescriptions/forms/drugs/history_choosers.h"
#include "prescriptions/forms/drugs/interactions_window.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"
#include "prescriptions/forms/drugs/pharmindex_browser.h"
#include "prescriptions/forms/drugs/pharmindex_chooser.h"
#include "prescriptions/forms/drugs/pharmindex_description.h"
#include "prescriptions/package.h"
#include "support/screens/gallery.h"


// Forms that work on a patient or an existing entry get keys, while empty editors start with
// Op::New. TfLek looks up the lowest id of a drug that is not compounded, so it does not rely on a
// fixed number.
GALLERY_FORM(TfSlownikLekow, .allow = Op::Refresh | Op::New | Op::Edit | Op::Choice)
GALLERY_FORM(TfSlownikLekowWlasnych, .allow = Op::Refresh | Op::New | Op::Edit | Op::Choice)
GALLERY_FORM(TfSlownikLekowRecepturowych, .allow = Op::Refresh | Op::New | Op::Edit | Op::Choice)
GALLERY_DIALOG(TfLek,
               ShowModalKeys<TfLek>({db::Scalar<int>("SELECT min(id_leku) FROM lek WHERE czy_recepturowy = '0'")},
                                    Op::Refresh, Op::Refresh | Op::Edit | Op::Delete))
GALLERY_FORM(TfLekRecepturowy, .start = Op::New, .allow = Op::Refresh | Op::New)
GALLERY_FORM(TfLekiWlasne, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfLekiRecepturowe, .allow = Op::Refresh | Op::Edit, .param = 2)
GALLERY_FORM(TfLekiPharmindex, .keys = {1}, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfPharmindex, .allow = Op::Refresh)
GALLERY_FORM(TfLekiHistoria, .keys = {1}, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfLekiPreferowane, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfLekiStale, .keys = {1}, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfSluKodChoroby, .keys = {"ICD10", "E11"}, .allow = Op::Edit)
GALLERY_FORM(TfSluWartoscKodowa, .keys = {"GR_LEKU"}, .start = Op::New, .allow = Op::Edit)
GALLERY_FORM(TfBadanieDiag, .start = Op::New, .allow = Op::Refresh | Op::New)
GALLERY_FORM(TfBadanieLab, .start = Op::New, .allow = Op::Refresh | Op::New)
GALLERY_FORM(TfZabiegRehab, .start = Op::New, .allow = Op::Refresh | Op::New)
GALLERY_FORM(TfPoradniaSpecOddzialSzpit, .keys = {"PORADNIA_SPEC"}, .start = Op::New, .allow = Op::Edit | Op::New)

// The vendor's library is simulated here, as no provider ships.
TEST_F(Gallery, TfPharmindex_Inter)
{
    SimulatedDrugLibrary library;
    // Three packages form three pairs. Here 1 with 3 has two interactions, ranked 2 and 4, and 2
    // with 3 has one, ranked 1. The pair 1 with 2 is not given, so it is answered as having none.
    // The key keeps the order asked: {3, 1} would not be found.
    library.answers[{1, 3}] = SimulatedDrugLibrary::Answer(1, 3, {2, 4});
    library.answers[{2, 3}] = SimulatedDrugLibrary::Answer(2, 3, {1});
    Exhibit(
        *OpenForm<TfPharmindex_Inter>({.start = Op::Refresh,
                                       .allow = Op::Refresh,
                                       .extras = {Variant(Variant::List{"1", "2", "3"}),
                                                  Variant(Variant::List{"<B>Glukoprzyk</B> tabl. 500 mg 60 tabl.",
                                                                        "<B>Metfodemo</B> tabl. 500 mg 60 tabl.",
                                                                        "<B>Tensoprzyk</B> tabl. 5 mg 28 tabl."})}}),
        "form-TfPharmindex_Inter");
}

TEST_F(Gallery, TfPharmindex_aux)
{
    // No answers are prepared; the library just has to be installed while the window is open.
    SimulatedDrugLibrary library;
    Exhibit(*OpenForm<TfPharmindex_aux>({.keys = {1}, .allow = Op::Refresh}), "form-TfPharmindex_aux");
}
