/*
 * Registers the default chooser windows and a function that edits a standard text.
 */
#include "dictionaries/windows.h"

#include "data/dictionaries/standard_texts.h"
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/chooser/memory_chooser.h"
#include "dictionaries/standard_text_editor.h"

void InstallDictionaryWindows()
{
    DefaultChoosers() = {.table = ChooserForm<TSluBaseDictionaryForm>(), .memory = ChooserForm<TfSluChooseItem_Mem>()};
    TSluSimpleText::Editor() = [](const QString& id) {
        TfSluSimpleTextEditor editor(id);
        // Gives the new text after acceptance, or nullopt after cancelling, which differs from an
        // accepted empty text.
        return editor.ShowModal() == ModalResult::Ok ? std::optional(editor.Text()) : std::nullopt;
    };
}
