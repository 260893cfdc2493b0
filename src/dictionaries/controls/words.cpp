/*
 * Turns the chained calls of a layout into settings of the dictionary controls. A constructor
 * hands the field and the dictionary's id to its base; a modifier either passes With a lambda that
 * sets up the control, or names a member for Assign, and returns the word itself so that calls
 * chain. The lambdas capture their arguments by value, so a string passed as a temporary still
 * exists whenever a lambda runs.
 */
#include "dictionaries/controls/words.h"

namespace ui {

Combo::Combo(QString field, const QString& dictId) : DictWord(std::move(field), dictId) {}

Combo& Combo::AllowEmpty()
{
    return With([=](TtvSluComboBox& box) { box.SetAllowEmpty(true); });
}

Combo& Combo::Shows(TFormatStyle style)
{
    // Takes the control as a DictListBinding, a type that both combos can be taken as, so
    // CheckCombo uses the same lambda.
    return With([=](DictListBinding& box) { box.SetFormatStyle(style); });
}

Combo& Combo::SortedBy(DictOrder order)
{
    return With([=](DictListBinding& box) { box.SetSortOrder(order); });
}

Combo& Combo::Short()
{
    return Assign(&TtvSluComboBox::shortEditDisplayFormat, true);
}

Combo& Combo::TextField(const QString& field)
{
    return With([=](TtvSluComboBox& box) { box.SetDisplayDataField(field); });
}

CheckCombo::CheckCombo(QString field, const QString& dictId) : DictWord(std::move(field), dictId) {}

CheckCombo& CheckCombo::Shows(TFormatStyle style)
{
    return With([=](DictListBinding& box) { box.SetFormatStyle(style); });
}

CheckCombo& CheckCombo::SortedBy(DictOrder order)
{
    return With([=](DictListBinding& box) { box.SetSortOrder(order); });
}

CheckCombo& CheckCombo::Short()
{
    return Assign(&TtvCustomComboCheckList::displayValues, true);
}

CheckCombo& CheckCombo::TogglesByLetter()
{
    return Assign(&TtvCustomComboCheckList::togglesByLetter, true);
}

CheckCombo& CheckCombo::Separator(QChar separator)
{
    // Refresh comes after the assignment, so that it already works with the new separator.
    return With([=](TtvSluComboCheckList& box) {
        box.valueSeparator = separator;
        box.Refresh();
    });
}

Lookup::Lookup(QString field, const QString& dictId) : DictWord(std::move(field), dictId) {}

Lookup& Lookup::CodeOnly()
{
    return With([=](TtvSluEdit& edit) { edit.SetShowDescription(false); });
}

Lookup& Lookup::CodeWidth(int characters)
{
    return With([=](TtvSluEdit& edit) { edit.SetEditWidth(characters); });
}

Lookup& Lookup::EditCodeField(const QString& field)
{
    return With([=](TtvSluEdit& edit) { edit.SetEditCodeDataField(field); });
}

Lookup& Lookup::NameField(const QString& field)
{
    return With([=](TtvSluEdit& edit) { edit.SetDescriptionDataField(field); });
}

Lookup& Lookup::ChooseOnError()
{
    return Assign(&TtvSluEdit::showDictionaryOnError, true);
}

Lookup& Lookup::Strict()
{
    return Assign(&TtvSluEdit::strict, true);
}

Lookup& Lookup::NotEmpty()
{
    return Assign(&TtvSluEdit::refusesEmpty, true);
}

// Built straight on InputWord, so it has no Params or Extra; the standard text's id goes to the
// base.
Suggest::Suggest(QString field, const QString& textId) : InputWord(std::move(field), ValueKind::Text, textId) {}

} // namespace ui
