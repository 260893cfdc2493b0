// Combo boxes filled from a dictionary, or from a standard text.
#pragma once

#include "dictionaries/controls/dict_binding.h"
#include "forms/controls/combo_box.h"

/// Stores the code of the chosen item. The list is read only when the user or the code asks for it; until then a
/// stored code is merely looked up. A code that the list does not offer stays shown, as a line of its own.
class TtvSluComboBox : public TtvComboBox, public DictListBinding {
public:
    TtvSluComboBox();

    /// Offers an empty first line, which stores null.
    void SetAllowEmpty(bool allowed);
    /// A second field that keeps the shown text beside the code.
    void SetDisplayDataField(const QString& fieldName);

    /// The closed box shows the code.
    bool shortEditDisplayFormat = false;

protected:
    void DictionaryChanged() override;
    void EnsureItems() override;
    QString ClosedText() const override;
    void Display(const Variant& value) override;
    void ShowField(const Field& field) override;
    void WriteField(Field& field) override;
    bool HandleKey(QKeyEvent& key) override;

private:
    void Forget();
    bool HasEmptyLine() const { return count() > 0 && itemData(0).toString().isEmpty(); }
    int StrayIndex() const { return HasEmptyLine() ? 1 : 0; }

    DataLink displayLink_;
    bool allowEmpty_ = false;
    bool loaded_ = false;
    /// The shown code when the list lacks it or is not read yet.
    QString strayCode_;
};

using TSluComboBox = TtvSluComboBox;
using TSluIPComboBox = TtvSluComboBox;
using TDBSluComboBox = TtvSluComboBox;

/// Stores the codes of the ticked items.
class TtvSluComboCheckList : public TtvCustomComboCheckList, public DictListBinding {
public:
    TtvSluComboCheckList();

protected:
    void DictionaryChanged() override;
    void EnsureItems() override;

private:
    bool loaded_ = false;
};

using TDBSluCheckComboBox = TtvSluComboCheckList;

/// Takes any text and suggests the lines of a standard text, which its button lets the user edit.
class TtvSimpleSluComboBox : public TtvComboBox {
public:
    explicit TtvSimpleSluComboBox(const QString& textId = {});

    void SetTextId(const QString& textId);
    /// Reads the suggestions again when they are next needed.
    void LoadItems() { loaded_ = false; }

    /// After the user has changed the suggestions.
    Event<void()> onEditButtonClick;

protected:
    void EnsureItems() override;

private:
    void EditItems();

    QString textId_;
    bool loaded_ = false;
};
