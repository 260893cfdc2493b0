/*
 * Keeps a limited list of items whose order decides which one goes first when room is needed. In a
 * full cache each hit moves an entry one place forward, and a newcomer pushes out the last entry.
 * The complete_ flag says that the entries are the whole list; answers that need the whole
 * dictionary, such as GetCachedItems, depend on it.
 */
#include "data/dictionaries/item_cache.h"

#include <algorithm>

namespace {

constexpr int kLongestListWithoutWidening = 10;
constexpr int kSpareEntries = 2;
/// A newcomer to a full cache stands this far from its end, so that the two entries behind it go before it does.
constexpr int kNewcomerFromEnd = 3;

} // namespace

void DictItemCache::SetSize(int size)
{
    size_ = std::max(size, 0);
    if (IsFull())
        Clear();
}

void DictItemCache::Clear()
{
    entries_.clear();
    complete_ = false;
    listSeen_ = false;
}

void DictItemCache::CacheItems(const TDictItemArray& items)
{
    if (size_ == 0)
        return;
    // A list of 11 items sets the size to 13, provided that kLongestWholeList allows 11. The spare
    // places keep the cache from being full, which is what makes the list count as complete below.
    const int count = static_cast<int>(items.size());
    if (count > kLongestListWithoutWidening && count <= kLongestWholeList)
        size_ = count + kSpareEntries;

    entries_.clear();
    for (const TDictItem& item : items) {
        if (IsFull())
            break;
        if (!item.code.isEmpty())
            entries_.push_back({item});
    }
    // A list that exactly fills the cache looks the same as one that was cut off, so only a cache
    // with room left is complete.
    complete_ = !IsFull();
    listSeen_ = true;
}

void DictItemCache::CacheItem(const TDictItem& item, bool editCodeIsUnique)
{
    if (size_ == 0 || item.code.isEmpty())
        return;
    // A known code is refreshed in place and keeps its rank, so a code is not added twice here.
    const auto same = std::ranges::find(entries_, item.code, [](const Entry& entry) { return entry.item.code; });
    if (same != entries_.end()) {
        *same = {item, editCodeIsUnique};
    } else if (IsFull()) {
        entries_.pop_back();
        // In a cache of 10 the last entry goes and the newcomer takes index 7, with two older
        // entries behind it. With a size of 3 or less it simply goes to the end.
        const int position = size_ > kNewcomerFromEnd ? size_ - kNewcomerFromEnd : size_ - 1;
        entries_.insert(entries_.begin() + position, {item, editCodeIsUnique});
    } else {
        entries_.push_back({item, editCodeIsUnique});
        complete_ = complete_ && !IsFull();
    }
}

std::optional<TDictItem> DictItemCache::FindCachedByCode(const QString& code)
{
    const auto index = OnlyEntryWith(&TDictItem::code, code);
    return index ? std::optional(Hit(*index)) : std::nullopt;
}

// One match among the entries does not prove that the edit code is unique, as an item outside the
// cache may share it. It counts when the entry was stored as unique, or when the whole list is
// here and the item is current.
std::optional<TDictItem> DictItemCache::FindCachedByEditCode(const QString& editCode)
{
    const auto index = OnlyEntryWith(&TDictItem::editCode, editCode);
    if (!index)
        return std::nullopt;
    const Entry& entry = entries_[*index];
    const bool unique = entry.editCodeIsUnique || (complete_ && entry.item.status == DictStatus::Current);
    return unique ? std::optional(Hit(*index)) : std::nullopt;
}

std::optional<TDictItemArray> DictItemCache::GetCachedItems() const
{
    if (!complete_)
        return std::nullopt;
    TDictItemArray items;
    for (const Entry& entry : entries_)
        if (entry.item.status == DictStatus::Current)
            items.push_back(entry.item);
    return items;
}

// Gives nothing for no match and also for several, so an ambiguous value is left to the full
// lookup.
std::optional<size_t> DictItemCache::OnlyEntryWith(QString TDictItem::*member, const QString& value) const
{
    const auto matches = [&](const Entry& entry) { return entry.item.*member == value; };
    if (std::ranges::count_if(entries_, matches) != 1)
        return std::nullopt;
    return std::ranges::find_if(entries_, matches) - entries_.begin();
}

TDictItem DictItemCache::Hit(size_t index)
{
    // Copied before the swap, after which this index holds the neighbour. Order matters only when
    // something must be pushed out, so a cache with room is left as it is.
    TDictItem item = entries_[index].item;
    if (IsFull() && index > 0)
        std::swap(entries_[index], entries_[index - 1]);
    return item;
}
