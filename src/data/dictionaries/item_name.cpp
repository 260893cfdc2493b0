/*
 * Resolves the code through the registry and turns a NotFound status into an exception; the other
 * statuses pass, with whatever name the item carries.
 */
#include "data/dictionaries/item_name.h"

#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"

QString GetDictItemName(const QString& dictId, const QString& code, const DictParams& params)
{
    if (code.isEmpty())
        return {};
    const TDictItem item = Slu().GetDict(dictId).FindItem(code, params);
    if (item.status == DictStatus::NotFound)
        throw ESluDictItemNotFound("Nieznany kod", code, dictId);
    return item.name;
}
