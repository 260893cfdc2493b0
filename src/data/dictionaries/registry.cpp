/*
 * Keeps one TSluDict per full id and hands out references to it. GetDict finds a registered
 * dictionary or registers it from its stored definition, while AddDict registers one without
 * looking for a definition. The item methods go through GetDict and reduce what the dictionary
 * returns to the part asked for. Logout empties the map, so pointers and references taken earlier
 * must not be used after it.
 */
#include "data/dictionaries/registry.h"

#include "core/app_context.h"
#include "core/session_events.h"
#include "data/dictionaries/dictionary.h"

TSlu::TSlu() : logout_(LoggingOut().Subscribe([this] { ClearDictionaries(); })) {}

// Defined here because destroying the map's unique_ptr values needs the complete TSluDict from
// dictionary.h.
TSlu::~TSlu() = default;

DictIdParts TSlu::SplitDictId(const QString& id)
{
    // Only the first "&" separates: "A&B&C" gives system "A" and name "B&C".
    const qsizetype separator = id.indexOf('&');
    if (separator < 0)
        return {AppCtxGeneral().GetDefSystem(), id};
    return {id.left(separator), id.mid(separator + 1)};
}

TSluDict* TSlu::FindDict(const QString& id) const
{
    // With default system "QOLT", the id "MIESIACE" is sought as "QOLT&MIESIACE". The key must be
    // spelled as DictId() spells it, since Register stores under that.
    const auto found = dictionaries_.find(id.contains('&') ? id : SplitDictId(id).systemCode + '&' + id);
    return found == dictionaries_.end() ? nullptr : found->second.get();
}

TSluDict* TSlu::TryGetDict(const QString& id)
{
    if (TSluDict* dict = FindDict(id))
        return dict;
    const DictIdParts parts = SplitDictId(id);
    // The definition is checked before registering, so an unknown id leaves no entry behind.
    return DefinitionExists(parts.systemCode, parts.dictName) ? &Register(parts) : nullptr;
}

TSluDict& TSlu::GetDict(const QString& id)
{
    TSluDict* dict = TryGetDict(id);
    if (!dict)
        throw ESluError("Nieznany słownik " + id, id);
    return *dict;
}

TSluDict& TSlu::AddDict(const QString& id, const TDictItemArray& items, const QString& title)
{
    // An existing dictionary is reused, not replaced: controls may be holding it.
    TSluDict* existing = FindDict(id);
    TSluDict& dict = existing ? *existing : Register(SplitDictId(id));
    dict.DefineInMemory(title);
    for (const TDictItem& item : items)
        dict.AddMemoryItem(item);
    return dict;
}

// Assigning to an occupied slot would destroy the dictionary in it, so callers must first make
// sure with FindDict that the id is free.
TSluDict& TSlu::Register(const DictIdParts& id)
{
    auto dict = std::make_unique<TSluDict>(id.systemCode, id.dictName);
    auto& slot = dictionaries_[dict->DictId()];
    slot = std::move(dict);
    return *slot;
}

bool TSlu::ItemExists(const QString& id, const QString& code, const DictParams& params)
{
    return GetDict(id).FindItem(code, params).Found();
}

QString TSlu::GetItemName(const QString& id, const QString& code, const DictParams& params)
{
    const TDictItem item = GetDict(id).FindItem(code, params);
    return item.Found() ? item.name : QString();
}

QString TSlu::GetItemEditCode(const QString& id, const QString& code, const DictParams& params)
{
    const TDictItem item = GetDict(id).FindItem(code, params);
    return item.Found() ? item.editCode : QString();
}

QStringList TSlu::GetItemNames(const QString& id, const DictParams& params)
{
    QStringList names;
    for (const TDictItem& item : GetDict(id).GetItems(DictOrder::Name, params))
        names << item.name;
    return names;
}

std::optional<TDictItem> TSlu::ChooseItem(const QString& id, const QString& startCode, const DictParams& params)
{
    return GetDict(id).ChooseItem({.code = startCode}, params);
}

TDictItemArray TSlu::ChooseItemArray(const QString& id, const QString& startCode, const DictParams& params)
{
    return GetDict(id).ChooseItems({.code = startCode}, params);
}

QStringList TSlu::ChooseItemsToList(const QString& id, const QString& startCode, const DictParams& params)
{
    return CodesOf(ChooseItemArray(id, startCode, params));
}

void TSlu::InvalidateTable(const QString& table)
{
    // The dictionaries themselves stay registered, so references to them remain valid.
    for (const auto& [id, dict] : dictionaries_)
        if (dict->ReadsTable(table))
            dict->ClearCache();
}

void TSlu::ClearDictionaries()
{
    dictionaries_.clear();
}

TSlu& Slu()
{
    // Built on the first call, which is also when the logout subscription begins.
    static TSlu registry;
    return registry;
}
