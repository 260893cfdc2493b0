/*
 * Registers the screens that maintain the chart dictionaries and the chooser that picks a graphic.
 * Each activity comes from one template that pairs a list with the dialog below it, so rights,
 * operations and buttons are the same for all of them. The chooser is attached separately under a
 * dictionary name, and code that asks for that dictionary by name gets the form set here.
 */
#include "dental/forms/dictionaries/activities.h"

#include "dental/forms/dictionaries/elements.h"
#include "dental/forms/dictionaries/graphics.h"
#include "dental/forms/dictionaries/surfaces.h"
#include "dental/forms/dictionaries/symbols.h"
#include "dental/forms/dictionaries/views_layers.h"

#include "data/dictionaries/registry.h"
#include "dictionaries/chooser/dictionary_form.h"
#include "forms/base/opening.h"

namespace {

const Operations kDialogOperations = Op::Refresh | Op::New | Op::Edit | Op::Delete;

// The list only refreshes; adding, editing and deleting belong to the dialog. A new dictionary
// therefore needs just its two form classes, an id and a caption.
template <class List, class Dialog>
Activity DictionaryActivity(int id, const QString& caption)
{
    return {.id = id,
            .rights = {Right::UseDentalChart},
            .start = StartEntry{Section::Dictionaries, caption},
            .opens = {Main<List>({}, Op::Refresh, Op::Refresh), Lower<Dialog>({}, Op::Refresh, kDialogOperations)},
            .lowerCallables = {{call::kNew, "Nowy", Place::Top}, {call::kDelete, "Usuń", Place::Top}}};
}

} // namespace

Activities ChartDictionaryActivities()
{
    return {
        DictionaryActivity<TfStomatologia_Widoki, TfStomatologia_Widoki_aux>(4010, "Definicja widoków"),
        DictionaryActivity<TfStomatologia_Warstwy, TfStomatologia_Warstwy_aux>(4011, "Definicja warstw"),
        DictionaryActivity<TfStomatologia_Grafiki, TfStomatologia_Grafiki_aux>(4012, "Definicja grafik"),
        DictionaryActivity<TfStomatologia_Elemnty, TfStomatologia_Elementy_aux>(4014, "Definicja elementów diagramu"),
        DictionaryActivity<TfStomatologia_Symbole, TfStomatologia_Symbole_aux>(4015, "Definicja symboli"),
        DictionaryActivity<TfStomatologia_Powierzchnie, TfStomatologia_Powierzchnie_aux>(4016, "Definicja powierzchni"),
    };
}

void AttachGraphicsChooser()
{
    // The chooser shows the pictures themselves; the kind offered first is the first parameter.
    TSluDictImpl_BD::CreateWithForm("QOLT&DIAG3_GRAFIKI", [](TSluDictImpl& impl, const DictChoice& choice) {
        const Variant chosen = ChooseRecord<TfStomatologia_Grafiki_Slownik>({choice.params.par1});
        // A closed chooser and an empty code both count as no choice, and the caller receives an
        // empty array.
        if (chosen.IsNull() || chosen.AsString().isEmpty())
            return TDictItemArray{};
        TDictItem item = impl.FindByCode(chosen.AsString(), choice.params);
        // The code is taken from the choice itself, whatever the lookup put there, so the caller
        // gets exactly the record picked.
        item.code = chosen.AsString();
        item.editCode.clear();
        return TDictItemArray{item};
    });
}
