// The edit of a dictionary item: the user types its edit code or chooses it with F2, sees its name, and the field
// gets its code. `onChange` fires when the item changes, not at each key.
#pragma once

#include "dictionaries/controls/dict_binding.h"
#include "forms/controls/edits.h"

class TtvSluEdit : public TtvButtonEdit, public DictBinding {
public:
    TtvSluEdit();

    /// The code; null without an item.
    Variant Value() const override { return item_.code.isEmpty() ? Variant::Null() : item_.code; }
    const TDictItem& Item() const { return item_; }
    QString GetCode() const { return item_.code; }
    /// An unknown code is shown with the dictionary's remark, and raises only in a strict edit.
    void SetCode(const QString& code);
    /// The one entry outside the dictionary, such as a hand-written name under the code "0".
    void SetExtraItem(const QString& code, const QString& editCode, const QString& name);

    /// Resolves what was typed; raises for a code that is unknown, no longer current or ambiguous.
    void ValidateEditCode();
    void ChooseFromDict();
    void Flush() override;
    void Leave() override;

    /// What stands beside the code.
    QString Description() const;
    void SetShowDescription(bool shown);
    /// The width of the code, in characters.
    void SetEditWidth(int characters);
    // Further fields that keep the edit code and the name beside the code, and are shown in their place.
    void SetEditCodeDataField(const QString& fieldName) { Follow(editCodeLink_, fieldName); }
    void SetDescriptionDataField(const QString& fieldName) { Follow(descriptionLink_, fieldName); }

    /// A code that fails opens the chooser.
    bool showDictionaryOnError = false;
    /// Also a code that the user did not touch must be current, and under the present parameters.
    bool strict = false;
    /// The edit cannot be left empty.
    bool refusesEmpty = false;

    QSize sizeHint() const override;

protected:
    void DictionaryChanged() override;
    void Display(const Variant& value) override;
    void ShowField(const Field& field) override;
    void WriteField(Field& field) override;
    void Settle() override;
    bool Admits(QString& proposed) const override;
    void Typed() override;
    bool HandleKey(QKeyEvent& key) override;
    void ButtonClick() override { ChooseFromDict(); }
    int TrailerWidth() const override;

private:
    class DescriptionLabel;

    TDictItem Resolve(const QString& editCode);
    [[noreturn]] void Refuse(const TDictItem& item);
    void ShowItem(const TDictItem& item);
    void Accept(const TDictItem& item);
    int CodeWidth() const;

    TDictItem item_;
    /// The text is no longer the edit code of `item_`.
    bool typed_ = false;
    /// Until it is set, a code equal to that of `item_` needs no lookup.
    bool stale_ = true;
    /// The item of the last code shown, while `stale_` is not set: a record read again shows no code for a moment, and
    /// then the same code needs no lookup either.
    TDictItem found_;
    int editWidth_ = 9;
    std::optional<QString> extraCode_;
    DescriptionLabel* description_;
    DataLink editCodeLink_;
    DataLink descriptionLink_;
};

using TtvSluComboEdit = TtvSluEdit;
using TSluEdit = TtvSluEdit;
using TDBSluEdit = TtvSluEdit;
using TSluComboEdit = TtvSluEdit;
using TDBSluComboEdit = TtvSluEdit;
using TDBSluComboBoxEdit = TtvSluEdit;
