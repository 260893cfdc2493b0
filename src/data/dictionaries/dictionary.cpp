/*
 * Ties a dictionary's definition, cache, folders and implementation together, loading the
 * definition and the folders when they are first needed. Item lookups and choices go through
 * Impl(), which falls back on a database or memory implementation by the definition's kind.
 * Reading names for lists bypasses the implementation and queries the table, or scans the memory
 * items, directly. Constructing an implementation asks for the definition, so the definition has
 * to be in place or loadable before one is attached.
 */
#include "data/dictionaries/dictionary.h"

#include "data/db.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/queries.h"

namespace {

// A code may come in several rows, and a current row wins whatever the order. With A "Old" not
// current and A "New" current, the result is "New" both ways round: a current row overwrites, and
// one that is not current only fills a gap.
DictNames NamesOf(const db::Result& rows)
{
    DictNames names;
    for (const db::Row& row : rows)
        if (const QString code = row["kod"].AsString(); row["aktualny"].AsBool() || !names.contains(code))
            names.insert(code, row["naz"].AsString());
    return names;
}

} // namespace

TSluDict::TSluDict(QString systemCode, QString dictName)
    : systemCode_(std::move(systemCode)), dictName_(std::move(dictName))
{
}

// Defined here because unique_ptr needs the complete TSluDictImpl to delete it, and the header
// only declares that class.
TSluDict::~TSluDict() = default;

const TSluDefin& TSluDict::Defin()
{
    if (!defin_)
        ReloadDefinition();
    return *defin_;
}

// The caches are emptied first, so they stay empty even when loading raises; the former definition
// is then still in place.
void TSluDict::ReloadDefinition()
{
    ClearCache();
    defin_ = LoadDefinition(systemCode_, dictName_);
}

void TSluDict::ClearCache()
{
    cache_.Clear();
    allNames_.reset();
}

TSluDictImpl& TSluDict::Impl()
{
    if (impl_)
        return *impl_;
    if (Defin().kind == DictKind::Table)
        return Attach<TSluDictImpl_BD>();
    return Attach<TSluDictImpl_Memory>();
}

// The former implementation is destroyed here, so references obtained earlier from Impl() or
// Attach() end with this call.
TSluDictImpl& TSluDict::SetImpl(std::unique_ptr<TSluDictImpl> impl)
{
    impl_ = std::move(impl);
    return *impl_;
}

TDictItem TSluDict::FindItem(const QString& code, const DictParams& params)
{
    return code.isEmpty() ? TDictItem() : Impl().FindByCode(code, params);
}

TDictItem TSluDict::FindItemByEditCode(const QString& editCode, const DictParams& params)
{
    return editCode.isEmpty() ? TDictItem() : Impl().FindByEditCode(editCode, params);
}

TDictItemArray TSluDict::GetItems(DictOrder order, const DictParams& params)
{
    return Impl().GetItems(order, params);
}

std::optional<DictNames> TSluDict::AllNames()
{
    if (Defin().kind == DictKind::Memory)
        return FindNames(CodesOf(memoryItems_));

    if (allNames_)
        return *allNames_;
    constexpr int kLongestReadWhole = 1000;
    // One row more than the limit is requested: 1000 rows back mean that the dictionary was read
    // whole, 1001 that it is too long. Rows are counted, not distinct codes.
    const db::Result rows =
        db::Rows(NamesQuery(Defin(), {}) + " LIMIT " + QString::number(kLongestReadWhole + 1), DictQueryParams({}));
    std::optional<DictNames> names = rows.RowCount() > kLongestReadWhole ? std::nullopt : std::optional(NamesOf(rows));
    // A dictionary whose cache is switched off is read anew each time, as its lookups are.
    if (cache_.Size() > 0)
        allNames_ = names;
    return names;
}

// Codes that match nothing are simply missing from the result, so callers have to expect fewer
// names than codes.
DictNames TSluDict::FindNames(const QStringList& codes)
{
    if (Defin().kind == DictKind::Table)
        return NamesOf(db::Rows(NamesQuery(Defin(), Defin().codeColumn + " = ANY(:0)"), codes, DictQueryParams({})));

    DictNames names;
    for (const TDictItem& item : memoryItems_)
        if (codes.contains(item.code))
            names.insert(item.code, item.name);
    return names;
}

std::optional<TDictItem> TSluDict::ChooseItem(const TDictItem& start, const DictParams& params)
{
    return ChooseOne({.start = start, .params = params});
}

std::optional<TDictItem> TSluDict::ChooseItemAfterError(const QString& typedText, const DictParams& params)
{
    return ChooseOne({.start = {.editCode = typedText, .status = DictStatus::NotFound}, .params = params});
}

TDictItemArray TSluDict::ChooseItems(const TDictItem& start, const DictParams& params)
{
    return Impl().Choose({.start = start, .params = params, .multiple = true});
}

std::optional<TDictItem> TSluDict::ChooseOne(const DictChoice& choice)
{
    const TDictItemArray chosen = Impl().Choose(choice);
    if (chosen.empty())
        return std::nullopt;

    TDictItem item = chosen.front();
    // Only a choice without parameters touches the cache, because the cache is looked up by code
    // alone and could not tell one set of parameters from another.
    if (choice.params.IsEmpty()) {
        // A module's chooser has its own query; the texts that lookups give are the ones to show.
        if (auto cached = cache_.FindCachedByCode(item.code)) {
            // The date belongs to this choice, not to the cached item, and would be lost without
            // the copy.
            cached->date = item.date;
            item = *cached;
        } else {
            cache_.CacheItem(item);
        }
    }
    return item;
}

void TSluDict::DefineInMemory(const QString& title)
{
    // Set before Attach: the implementation's constructor calls Defin(), which would otherwise
    // look for a stored definition.
    defin_ = {.kind = DictKind::Memory, .title = title, .codeColumn = "KOD", .nameColumn = "NAZWA"};
    memoryItems_.clear();
    cache_.Clear();
    Attach<TSluDictImpl_Memory>();
}

void TSluDict::AddMemoryItem(TDictItem item)
{
    if (std::ranges::find(memoryItems_, item.code, &TDictItem::code) != memoryItems_.end())
        throw Error("Brak unikalności kodu!");
    if (item.editCode.isEmpty())
        item.editCode = item.code;
    // Whatever status the caller gave is replaced, which lets the memory implementation return its
    // items without filtering them.
    item.status = DictStatus::Current;
    memoryItems_.push_back(std::move(item));
}

// The reference is to folders_ itself, so a later call that loads again changes what it shows.
const DictFolders& TSluDict::Folders(const DictParams& params)
{
    if (!folders_ || folders_->useParams)
        folders_ = LoadFolders(systemCode_, dictName_, params);
    return *folders_;
}

// Looks at defin_ rather than calling Defin(), so that asking does not load a definition. The name
// is sought anywhere in the location, in any letter case.
bool TSluDict::ReadsTable(const QString& table) const
{
    return defin_ && defin_->kind == DictKind::Table && defin_->location.contains(table, Qt::CaseInsensitive);
}
