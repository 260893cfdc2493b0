// The few items that a dictionary remembers. A short dictionary fits whole; of a long one the items in use work their
// way to the front and the others drop off the end.
#pragma once

#include "data/dictionaries/dict_item.h"

#include <optional>

class DictItemCache {
public:
    /// A dictionary of up to this many items widens the cache to hold it whole.
    static constexpr int kLongestWholeList = 24;

    int Size() const { return size_; }
    /// Zero switches the cache off.
    void SetSize(int size);
    void Clear();

    /// Whether a lookup should still try to read the whole dictionary first.
    bool WantsWholeList() const { return size_ > 0 && !listSeen_ && !IsFull(); }
    /// The dictionary proved too long for that.
    void NoteListTooLong() { listSeen_ = true; }

    /// Takes the list of all current items in place of what it held.
    void CacheItems(const TDictItemArray& items);
    /// One item. `editCodeIsUnique`: a query by its edit code has found no other.
    void CacheItem(const TDictItem& item, bool editCodeIsUnique = false);

    std::optional<TDictItem> FindCachedByCode(const QString& code);
    /// Answers only when no other item can have that edit code.
    std::optional<TDictItem> FindCachedByEditCode(const QString& editCode);
    /// All current items, when it is known to hold them all.
    std::optional<TDictItemArray> GetCachedItems() const;

private:
    struct Entry {
        TDictItem item;
        bool editCodeIsUnique = false;
    };

    bool IsFull() const { return std::ssize(entries_) >= size_; }
    std::optional<size_t> OnlyEntryWith(QString TDictItem::*member, const QString& value) const;
    TDictItem Hit(size_t index);

    int size_ = 10;
    std::vector<Entry> entries_;
    bool complete_ = false;
    bool listSeen_ = false;
};
