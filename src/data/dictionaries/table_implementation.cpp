/*
 * Answers lists, lookups and choices for a dictionary stored in a database table. The cache is
 * consulted and filled only when the parameters are empty, since its entries do not record
 * parameters. A lookup by code may first load a short dictionary whole, then tries the cache, then
 * queries; a lookup by edit code skips the loading. Ambiguous and missing lookup results are not
 * cached.
 */
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/queries.h"
#include "data/dictionaries/registry.h"

namespace {

TDictItemArray ItemsOf(const db::Result& rows)
{
    TDictItemArray items;
    items.reserve(rows.RowCount());
    for (const db::Row& row : rows)
        items.push_back(ItemOf(row));
    return items;
}

/// The item that a lookup's distinct rows stand for. Rows that are no longer current count only when no other matches.
TDictItem RunLookup(const QString& query, const QString& value, const DictParams& params)
{
    TDictItemArray items = ItemsOf(db::Rows(query, value, DictQueryParams(params)));
    const auto isOld = [](const TDictItem& item) { return item.status == DictStatus::NotCurrent; };
    // One current and one old row leave the current one; two old rows both stay and end as
    // Ambiguous. An empty list passes all_of and falls through to NotFound.
    if (!std::ranges::all_of(items, isOld))
        std::erase_if(items, isOld);

    if (items.empty())
        return {.status = DictStatus::NotFound};
    // The name is left empty here; the callers put a message in it.
    if (items.size() > 1)
        return {.code = items[0].code, .editCode = items[0].editCode, .status = DictStatus::Ambiguous};
    return items[0];
}

/// People type anything, also letters where the column holds numbers: what the server refuses is simply not found.
TDictItem RunTypedLookup(const QString& query, const QString& typed, const DictParams& params)
{
    TDictItem item{.status = DictStatus::NotFound};
    try {
        // A failed statement aborts the whole PostgreSQL transaction, so the savepoint confines
        // the damage to this lookup. The item then keeps its preset NotFound status.
        db::UnderSavepoint([&] { item = RunLookup(query, typed, params); });
    } catch (const db::ConnectionError&) {
        // Handlers are tried in order, so this one stands first: a lost connection must not pass
        // for an unknown code.
        throw;
    } catch (const db::DatabaseError&) {
    }
    return item;
}

/// A control shows an unknown code as "? code ?".
QString WithoutQuestionMarks(QString editCode)
{
    // The two marks are removed independently: "? AB ?" and "? AB" both give "AB".
    if (editCode.startsWith("? "))
        editCode.remove(0, 2);
    if (editCode.endsWith(" ?"))
        editCode.chop(2);
    return editCode;
}

} // namespace

TSluDictImpl_BD::TSluDictImpl_BD(TSluDict& dict, DictChooser chooser) : TSluDictImpl(dict), chooser_(std::move(chooser))
{
}

TSluDictImpl_BD& TSluDictImpl_BD::CreateWithForm(const QString& dictId, DictChooser chooser)
{
    return Slu().GetDict(dictId).Attach<TSluDictImpl_BD>(std::move(chooser));
}

TDictItemArray TSluDictImpl_BD::GetItems(DictOrder order, const DictParams& params)
{
    DictItemCache& cache = Dict().Cache();
    if (params.IsEmpty())
        if (auto cached = cache.GetCachedItems())
            return *cached;

    TDictItemArray items = ItemsOf(db::Rows(ItemsQuery(Dict().Defin(), order), DictQueryParams(params)));
    if (params.IsEmpty())
        cache.CacheItems(items);
    return items;
}

TDictItem TSluDictImpl_BD::FindByCode(const QString& code, const DictParams& params)
{
    DictItemCache& cache = Dict().Cache();
    if (params.IsEmpty()) {
        // Loading comes before the cache is searched, so this very lookup can profit from it. A
        // miss still goes to the query, because the loaded list leaves out items that are no
        // longer current.
        if (cache.WantsWholeList())
            CacheWholeListIfShort();
        if (auto cached = cache.FindCachedByCode(code))
            return *cached;
    }

    TDictItem item = RunLookup(QueryByCode(Dict().Defin()), code, params);
    if (item.status == DictStatus::NotFound)
        return UnknownCode(code);
    // An item found by its code is cached without the uniqueness flag, as this query cannot tell
    // whether others share its edit code.
    if (item.status == DictStatus::Ambiguous)
        item.name = code + " - Odnaleziono więcej niż jedną pozycję";
    else if (params.IsEmpty())
        cache.CacheItem(item);
    return item;
}

TDictItem TSluDictImpl_BD::FindByEditCode(const QString& editCode, const DictParams& params)
{
    const QString typed = WithoutQuestionMarks(editCode);
    DictItemCache& cache = Dict().Cache();
    if (params.IsEmpty())
        if (auto cached = cache.FindCachedByEditCode(typed))
            return *cached;

    TDictItem item = RunTypedLookup(QueryByEditCode(Dict().Defin()), typed, params);
    if (item.status == DictStatus::NotFound)
        return UnknownEditCode(typed);
    if (item.status == DictStatus::Ambiguous)
        item.name = "? Odnaleziono więcej niż jedną pozycję.";
    else if (params.IsEmpty())
        cache.CacheItem(item, true);
    return item;
}

TDictItemArray TSluDictImpl_BD::Choose(const DictChoice& choice)
{
    return RunChooser(chooser_ ? chooser_ : DefaultChoosers().table, choice);
}

/// One row more than would fit tells a long dictionary from a short one without reading it.
void TSluDictImpl_BD::CacheWholeListIfShort()
{
    // With a longest list of 24 this asks for 25 rows.
    const db::Result rows =
        db::Rows(FirstItemsQuery(Dict().Defin(), DictItemCache::kLongestWholeList + 1), DictQueryParams({}));
    int rowsRead = 0;
    // Raw rows are summed, not items: 25 rows grouped into 10 items still mean that the limit was
    // hit and more may follow.
    for (const db::Row& row : rows)
        rowsRead += row["wiersze"].AsInt();

    // Up to 24 rows means the limit was not reached, so the list is complete. Otherwise the note
    // keeps later lookups from trying again.
    if (rowsRead > DictItemCache::kLongestWholeList)
        Dict().Cache().NoteListTooLong();
    else
        Dict().Cache().CacheItems(ItemsOf(rows));
}
