/*
 * Holds which dictionary a control asks, its parameters and the program's extra items, and tells
 * the control through DictionaryChanged when these change. The setters for id and parameters meet
 * in SetDictionary, so its checks apply to them all. Lookups and lists put the extra items before
 * the dictionary's own, and the dictionary is fetched by id at each use.
 */
#include "dictionaries/controls/dict_binding.h"

#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"

void DictBinding::SetDictionary(const QString& dictId, const DictParams& params)
{
    // Setting the same id and parameters again does nothing, so the control is not made to look at
    // its value.
    if (dictId == dictId_ && params == params_)
        return;
    if (dictId != dictId_) {
        // Checked before any member changes: an unknown id raises and leaves the old binding and
        // its extra items whole. A mere change of parameters keeps the extra items.
        if (!dictId.isEmpty() && !Slu().TryGetDict(dictId))
            throw Error("Słownik '" + dictId + "' nieznany w systemie.");
        extraItems_.clear();
    }
    dictId_ = dictId;
    params_ = params;
    DictionaryChanged();
}

void DictBinding::ChangeDictParam(int index, const QString& value)
{
    if (index < 0 || index > 3)
        throw Error("Niewłaściwy nr parametru");
    QString dictId = dictId_;
    DictParams params = params_;
    // Index 2 writes par2 of the copy; the members stay as they were, so SetDictionary can still
    // see the difference.
    QString* const settings[] = {&dictId, &params.par1, &params.par2, &params.par3};
    *settings[index] = value;
    SetDictionary(dictId, params);
}

void DictBinding::InsertItem(TDictItem item)
{
    std::erase_if(extraItems_, [&](const TDictItem& extra) { return extra.code == item.code; });
    item.status = DictStatus::Added;
    if (item.editCode.isEmpty())
        item.editCode = item.code;
    extraItems_.push_back(std::move(item));
    DictionaryChanged();
}

bool DictBinding::RemoveItem(const QString& code)
{
    if (std::erase_if(extraItems_, [&](const TDictItem& extra) { return extra.code == code; }) == 0)
        return false;
    DictionaryChanged();
    return true;
}

TSluDict* DictBinding::Dict() const
{
    return dictId_.isEmpty() ? nullptr : &Slu().GetDict(dictId_);
}

TDictItem DictBinding::FindItem(const QString& code) const
{
    for (const TDictItem& extra : extraItems_)
        if (extra.code == code)
            return extra;
    if (code.isEmpty() || dictId_.isEmpty())
        return {.code = code, .editCode = code};
    return Dict()->FindItem(code, params_);
}

void DictListBinding::SetFormatStyle(TFormatStyle style)
{
    formatStyle_ = style;
    DictionaryChanged();
}

void DictListBinding::SetSortOrder(DictOrder order)
{
    sortOrder_ = order;
    DictionaryChanged();
}

TDictItemArray DictListBinding::ReadItems() const
{
    TDictItemArray items = ExtraItems();
    if (TSluDict* dict = Dict()) {
        const DictOrder order = sortOrder_.value_or(formatStyle_ == fsNazwa ? DictOrder::Name : DictOrder::Code);
        const TDictItemArray own = dict->GetItems(order, Params());
        items.insert(items.end(), own.begin(), own.end());
    }
    return items;
}

QString DictListBinding::ItemText(const TDictItem& item) const
{
    if (formatStyle_ == fsNazwa || item.editCode.isEmpty())
        return item.name;
    // Edit code "A1" with the name "Bolt" reads "A1 - Bolt" under fsKodNazwa.
    return formatStyle_ == fsKod ? item.editCode : item.editCode + " - " + item.name;
}
