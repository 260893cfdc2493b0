/*
 * Lists dictionary dialogs for the gallery, pairing each dialog class with the expression that
 * opens it. The choosers work on a diagnosis dictionary from the registry or on a small one built
 * in memory.
 */
#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/chooser/generic_chooser.h"
#include "dictionaries/chooser/memory_chooser.h"
#include "dictionaries/settings/settings_dialog.h"
#include "dictionaries/settings/user_list.h"
#include "dictionaries/standard_text_editor.h"
#include "support/screens/gallery.h"

namespace {

TSluDict& Diagnoses()
{
    return Slu().GetDict("QOLT&KOD_CHOR^ICD10");
}

// Two items held in memory are enough for the memory chooser, which needs no table behind it.
TSluDict& Identifiers()
{
    return Slu().AddDict("IDENTYFIKATORY", {{.code = "P", .name = "PESEL"}, {.code = "K", .name = "Numer karty"}},
                         "Identyfikator pacjenta");
}

} // namespace

// The empty second argument opens the chooser without a start code or parameters.
GALLERY_DIALOG(TSluBaseDictionaryForm, TSluBaseDictionaryForm(Diagnoses().Impl(), {}).Choose())
GALLERY_DIALOG(TfSluChooseItemBD_TV, TfSluChooseItemBD_TV(Diagnoses().Impl(), {}).Choose())
GALLERY_DIALOG(TfSluChooseItem_Mem, TfSluChooseItem_Mem(Identifiers().Impl(), {}).Choose())
GALLERY_DIALOG(TfSluDictSettings,
               TfSluDictSettings(TSluDictionarySettings(Diagnoses()), {{"naz", "Nazwa"}}).ShowModal())
GALLERY_DIALOG(TfSluDictUserList, TfSluDictUserList().ShowModal())
GALLERY_DIALOG(TfSluSimpleTextEditor, TfSluSimpleTextEditor("CZAS_PODANIA_LEKU").ShowModal())
