// Which rows are shown, and in what order.
#include "platform/dataset/dataset_internals.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace {

// Built on first use and then shared. `Compare` and `TextRanks` both go through it, so a full sort
// and a single-row move follow the same alphabet.
const QCollator& PolishCollator()
{
    static const QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    return collator;
}

// Gives -1, 0 or 1. The collator is used only if both sides are text; a text beside a null or a
// number is ordered by `Variant` itself.
int Compare(const Variant& left, const Variant& right)
{
    if (left.IsText() && right.IsText())
        return PolishCollator().compare(left.AsString(), right.AsString());
    const auto order = left <=> right;
    return order < 0 ? -1 : order > 0;
}

/// Each item's place among the distinct items in ascending order.
template <class Item>
std::vector<int> Ranks(const std::vector<Item>& items)
{
    // Sorts positions instead of the items, then counts upward and steps only where a neighbour is
    // really smaller. The items 30, 10, 30 give the positions 1, 0, 2 and so the ranks 1, 0, 1.
    std::vector<int> sorted(items.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int left, int right) { return items[left] < items[right]; });
    std::vector<int> ranks(items.size());
    for (size_t i = 1; i < sorted.size(); ++i)
        ranks[sorted[i]] = ranks[sorted[i - 1]] + (items[sorted[i - 1]] < items[sorted[i]]);
    return ranks;
}

/// Collating is dear, so each distinct text gets one sort key and only keys are compared.
std::vector<int> TextRanks(const std::vector<Variant>& cells)
{
    // Lies below every real rank, which starts at 0, so nulls come first in ascending order and
    // last in descending.
    constexpr int kNullRank = -1;
    QHash<QString, int> keyOfText;
    keyOfText.reserve(std::ssize(cells));
    std::vector<QCollatorSortKey> keys;
    std::vector<int> ranks;
    for (const Variant& cell : cells) {
        if (!cell.HasValue()) {
            ranks.push_back(kNullRank);
            continue;
        }
        const QString text = cell.AsString();
        // A new text is inserted with 0, so key numbers start at 1 and 0 means "no key yet". The
        // texts "b", "a", "b" get the numbers 1, 2, 1 and, after the ranking of the keys, the
        // ranks 1, 0, 1.
        int& keyNumber = keyOfText[text];
        if (keyNumber == 0) {
            keys.push_back(PolishCollator().sortKey(text));
            keyNumber = static_cast<int>(keys.size());
        }
        ranks.push_back(keyNumber - 1);
    }
    const std::vector<int> keyRanks = Ranks(keys);
    for (int& rank : ranks)
        if (rank != kNullRank)
            rank = keyRanks[rank];
    return ranks;
}

// A single cell that is neither text nor null sends the whole column to the plain comparison of
// `Variant`.
std::vector<int> CellRanks(const std::vector<Variant>& cells)
{
    const bool texts =
        std::all_of(cells.begin(), cells.end(), [](auto& cell) { return cell.IsText() || !cell.HasValue(); });
    return texts ? TextRanks(cells) : Ranks(cells);
}

} // namespace

// The mode check comes before the change, so if it raises, the old filter stays. An empty
// predicate turns filtering off. If the current row no longer passes, the cursor falls back to
// index 0.
void Dataset::SetFilter(Predicate passes)
{
    if (Active())
        CheckBrowseMode();
    d_->filter = std::move(passes);
    filtered_ = static_cast<bool>(d_->filter);
    d_->Rebuild(d_->CurrentId(), 0);
}

void Dataset::SetFilter(const QString& field, const Variant& value)
{
    SetFilter(d_->Matcher(field, std::vector<Variant>(1, value), LetterCase::Match));
}

// The predicate is kept while filtering is off, so switching it on again brings the same filter
// back.
void Dataset::SetFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    if (Active())
        CheckBrowseMode();
    filtered_ = filtered;
    d_->Rebuild(d_->CurrentId(), 0);
}

// "Name; Date DESC" gives Name ascending and Date descending. Only the last word is cut off, so a
// name may itself contain spaces. An empty string leaves no keys, and rows then keep the order of
// the store.
void Dataset::SortBy(const QString& fields)
{
    std::vector<SortKey> keys;
    for (const QString& part : fields.split(';', Qt::SkipEmptyParts)) {
        const QString key = part.trimmed();
        const bool descending = key.endsWith(" DESC", Qt::CaseInsensitive);
        keys.push_back({descending ? key.section(' ', 0, -2).trimmed() : key, descending});
    }
    SetSortKeys(std::move(keys));
}

void Dataset::SetSortKeys(std::vector<SortKey> keys)
{
    // All names are looked up before anything changes, so one wrong name leaves the old order in
    // force.
    for (const SortKey& key : keys)
        (*this)[key.field]; // raises for a name that is no field
    if (Active())
        CheckBrowseMode();
    sortKeys_ = std::move(keys);
    d_->Rebuild(d_->CurrentId(), 0);
}

bool Dataset::Internals::Passes(int id) const
{
    return store.Status(id) != RowStatus::Deleted && (!owner.filtered_ || !filter || filter(DataRow(owner, {id})));
}

void Dataset::Internals::BuildView()
{
    // Rows not yet fetched could belong anywhere in a sorted or filtered view, so everything left
    // is fetched first.
    if (!owner.sortKeys_.empty() || (owner.filtered_ && filter))
        Fetch(true);
    ViewChanged();
    std::vector<int> shown;
    shown.reserve(store.Order().size());
    std::copy_if(store.Order().begin(), store.Order().end(), std::back_inserter(shown),
                 [this](int id) { return Passes(id); });
    Sort(shown);
    view = std::move(shown);
    ViewChanged();
}

void Dataset::Internals::Rebuild(int id, int fallbackIndex)
{
    if (!owner.Active())
        return;
    // Must be read before `BuildView`: `cursor_` is an index into the view, so after the view is
    // replaced it may point at another row until `PlaceCursor` has run.
    const int previousId = CurrentId();
    BuildView();
    const int index = owner.IndexOf({id});
    PlaceCursor(index < 0 ? fallbackIndex : index);
    // So that a loop up to Eof or down to Bof can follow a filter at once.
    owner.bof_ |= owner.cursor_ == 0;
    // Ids are compared, not indexes: a row that merely moved within the new order does not fire
    // `afterScroll`.
    const bool scrolled = CurrentId() != previousId;
    Notify(Notice::Rows);
    if (scrolled)
        owner.afterScroll(owner);
}

void Dataset::Internals::Sort(std::vector<int>& ids)
{
    // Stable passes from the last key to the first.
    for (auto key = owner.sortKeys_.rbegin(); key != owner.sortKeys_.rend(); ++key) {
        const Field& field = owner[key->field];
        std::vector<Variant> cells;
        cells.reserve(ids.size());
        for (const int id : ids)
            cells.push_back(Value(id, field));
        const std::vector<int> ranks = CellRanks(cells);

        // Descending negates the ranks instead of reversing the result, so equal rows keep the
        // order that the less important keys gave them. The sort looks only at the rank for the
        // same reason; comparing whole pairs would break ties by id.
        std::vector<std::pair<int, int>> ranked(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            ranked[i] = {key->descending ? -ranks[i] : ranks[i], ids[i]};
        std::stable_sort(ranked.begin(), ranked.end(), [](auto left, auto right) { return left.first < right.first; });
        std::transform(ranked.begin(), ranked.end(), ids.begin(), [](auto entry) { return entry.second; });
    }
}

// The first key that differs decides. Equal rows precede each other in neither direction, which
// `upper_bound` in `Reposition` relies on.
bool Dataset::Internals::Precedes(int leftId, int rightId)
{
    for (const SortKey& key : owner.sortKeys_) {
        const Field& field = owner[key.field];
        if (const int order = Compare(Value(leftId, field), Value(rightId, field)))
            return key.descending ? order > 0 : order < 0;
    }
    return false;
}

// Puts the current row right after its values changed, without a full rebuild. Needs a current
// row. Returns true if the row was hidden or moved, false if it could stay.
bool Dataset::Internals::Reposition()
{
    const int id = CurrentId();
    if (!Passes(id)) {
        HideCurrentRow();
        return true;
    }
    const int index = owner.cursor_;
    // The other rows are still in order, so checking the two neighbours is enough. A tie counts as
    // in order, and without sort keys the row never moves.
    const bool inOrder = (index == 0 || !Precedes(id, view[index - 1])) &&
                         (index == owner.RowCount() - 1 || !Precedes(view[index + 1], id));
    if (inOrder)
        return false;
    std::vector<int> others = view;
    // The row is taken out before the search, since a binary search needs a list that is in order.
    // With the keys 1, 3, 4, 5, if the first becomes 4, the rest is 3, 4, 5 and the row lands at
    // index 2, after the equal 4.
    others.erase(others.begin() + index);
    const auto place = std::upper_bound(others.begin(), others.end(), id,
                                        [this](int left, int right) { return Precedes(left, right); });
    const int newIndex = static_cast<int>(place - others.begin());
    others.insert(place, id);
    view = std::move(others);
    ViewChanged();
    PlaceCursor(newIndex);
    return true;
}
