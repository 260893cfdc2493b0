// The dictionary controls as words of the layout, and with them all the other words: a form includes only this.
// Each names its field (`{}` for none) and its dictionary: `Combo{"pow", "QOLT&TER_POW_BLOK"}`.
#pragma once

#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "forms/controls/words.h"

namespace ui {

template <class Self, class Widget>
class DictWord : public InputWord<Self, Widget> {
public:
    /// Parameters that never change; others are set through the handle.
    Self& Params(const QString& par1, const QString& par2 = {}, const QString& par3 = {})
    {
        return this->With([=](DictBinding& control) { control.SetParams({par1, par2, par3}); });
    }
    /// An entry that the dictionary does not hold. In a combo, one with an empty code names the empty line.
    Self& Extra(const QString& code, const QString& name)
    {
        return this->With([=](DictBinding& control) { control.InsertItem({.code = code, .name = name}); });
    }

protected:
    DictWord(QString field, const QString& dictId) : InputWord<Self, Widget>(std::move(field), ValueKind::Text)
    {
        this->With([dictId](DictBinding& control) { control.SetDictId(dictId); });
    }
};

/// One item of a short dictionary, shown by its name.
class Combo : public DictWord<Combo, TtvSluComboBox> {
public:
    Combo(QString field, const QString& dictId);
    /// Offers an empty line, which Delete chooses too.
    Combo& AllowEmpty();
    Combo& Shows(TFormatStyle style);
    Combo& SortedBy(DictOrder order);
    /// The closed box shows the code.
    Combo& Short();
    /// A second field that keeps the shown text.
    Combo& TextField(const QString& field);
};

/// Several items of a short dictionary; stores "A,C".
class CheckCombo : public DictWord<CheckCombo, TtvSluComboCheckList> {
public:
    CheckCombo(QString field, const QString& dictId);
    CheckCombo& Shows(TFormatStyle style);
    CheckCombo& SortedBy(DictOrder order);
    /// The closed box shows the codes.
    CheckCombo& Short();
    CheckCombo& Separator(QChar separator);
    /// A typed letter toggles the first item whose text begins with it.
    CheckCombo& TogglesByLetter();
};

/// One item of a dictionary of any size: its edit code, the chooser's button and its name.
class Lookup : public DictWord<Lookup, TtvSluEdit> {
public:
    Lookup(QString field, const QString& dictId);
    /// Without the name.
    Lookup& CodeOnly();
    Lookup& CodeWidth(int characters);
    // Further fields that keep the item's edit code and name.
    Lookup& EditCodeField(const QString& field);
    Lookup& NameField(const QString& field);
    /// A code that fails opens the chooser.
    Lookup& ChooseOnError();
    /// Also an untouched code must be current when the edit is left.
    Lookup& Strict();
    /// The edit cannot be left empty; usually Required and the form's validation are kinder.
    Lookup& NotEmpty();
};

/// Any text, with the lines of a standard text as suggestions.
class Suggest : public InputWord<Suggest, TtvSimpleSluComboBox> {
public:
    Suggest(QString field, const QString& textId);
};

} // namespace ui
