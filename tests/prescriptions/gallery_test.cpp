#include "data/db.h"
#include "prescriptions/forms/dictionaries/item_editors.h"
#include "prescriptions/forms/drugs/drug_dictionary.h"
#include "prescriptions/forms/drugs/drug_editors.h"
#include "prescriptions/forms/drugs/history_choosers.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"
#include "prescriptions/forms/drugs/pharmindex_browser.h"
#include "prescriptions/forms/drugs/pharmindex_chooser.h"
#include "prescriptions/package.h"
#include "support/screens/gallery.h"

GALLERY_PACKAGES(TPF_Recepty)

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
