// What every dictionary control shares: which dictionary it asks, with which parameters, and how it words an item.
#pragma once

#include "data/dictionaries/dict_item.h"

#include <optional>

class TSluDict;

enum class TFormatStyle { fsKod, fsKodNazwa, fsNazwa };
using enum TFormatStyle;

class DictBinding {
public:
    virtual ~DictBinding() = default;

    const QString& DictId() const { return dictId_; }
    const DictParams& Params() const { return params_; }

    // After each change the control looks at its value again and fires nothing. An unknown id raises.
    void SetDictionary(const QString& dictId, const DictParams& params = {});
    void SetDictId(const QString& dictId) { SetDictionary(dictId, params_); }
    void SetParams(const DictParams& params) { SetDictionary(dictId_, params); }
    void SetDictPar1(const QString& value) { ChangeDictParam(1, value); }
    void SetDictPar2(const QString& value) { ChangeDictParam(2, value); }
    void SetDictPar3(const QString& value) { ChangeDictParam(3, value); }
    /// 0 is the dictionary's id, 1 to 3 are its parameters.
    void ChangeDictParam(int index, const QString& value);

    /// An entry of the program's own, which the control accepts as if the dictionary held it. It replaces one with the
    /// same code, and lasts until the control is given another dictionary.
    void InsertItem(TDictItem item);
    bool RemoveItem(const QString& code);

protected:
    /// The dictionary, its parameters or the extra items are no longer what they were.
    virtual void DictionaryChanged() = 0;

    /// Null without an id. Never kept, since a logout drops all dictionaries.
    TSluDict* Dict() const;
    const TDictItemArray& ExtraItems() const { return extraItems_; }
    /// Among the extra items first. Does not raise for an unknown code: see the status.
    TDictItem FindItem(const QString& code) const;

private:
    QString dictId_;
    DictParams params_;
    TDictItemArray extraItems_;
};

/// For the controls that list the whole dictionary.
class DictListBinding : public DictBinding {
public:
    void SetFormatStyle(TFormatStyle style);
    /// At first by name when only names are shown, else by code.
    void SetSortOrder(DictOrder order);
    /// Reads the list again when it is next needed.
    void ReloadItems() { DictionaryChanged(); }

protected:
    /// The extra items, then the dictionary's.
    TDictItemArray ReadItems() const;
    QString ItemText(const TDictItem& item) const;

private:
    TFormatStyle formatStyle_ = fsNazwa;
    std::optional<DictOrder> sortOrder_;
};
