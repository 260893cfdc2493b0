// Moving over the rows, and finding them.
#include "platform/dataset/dataset_internals.h"

#include <algorithm>

// Moves the cursor over the rows in view and searches them by index, bookmark or predicate. A move
// ends any open edit first, since posting or cancelling can shift or remove rows, and then changes
// position through Scroll, which wraps PlaceCursor in the scroll events. A bookmark holds a row id
// that IndexOf turns into a position, so a row can be found again after the view has changed. Rows
// arrive in packets, so searches and long moves fetch more as they go.
void Dataset::First()
{
    CheckBrowseMode();
    d_->Scroll(0, true, false);
}

void Dataset::Last()
{
    CheckBrowseMode();
    FetchAll();
    d_->Scroll(RowCount() - 1, false, true);
}

void Dataset::Next()
{
    MoveBy(1);
}

void Dataset::Prior()
{
    MoveBy(-1);
}

void Dataset::MoveBy(int distance)
{
    const Bookmark from = GetBookmark();
    CheckBrowseMode();
    // If the row has just vanished (cancelled, or filtered out by its post), its successor is current already.
    if (distance > 0 && from != GetBookmark() && d_->vanishedAt == cursor_)
        --distance;
    // Say a new row at index 3 was cancelled: its successor slid into 3, the distance of Next
    // became 0 and the cursor stays. Had that row been the last, the cursor would have stepped
    // back to 2, which differs from vanishedAt, so Next still runs past the end.
    const int target = cursor_ + distance;
    while (target >= RowCount() && !AllFetched())
        FetchMore();
    const bool pastEnd = target >= RowCount();
    // Emptiness is tested first, because std::clamp needs an upper bound no lower than the lower
    // one, and without rows it would be -1.
    if (!IsEmpty() && std::clamp(target, 0, RowCount() - 1) != cursor_)
        return d_->Scroll(target, target < 0, pastEnd);
    // The cursor stays here, so no scroll events fire. On the last of 5 rows Next aims at 5: eof_
    // turns true and bof_ false. With rows present, a distance of 0 keeps both flags.
    bof_ = IsEmpty() || target < 0 || (bof_ && distance <= 0);
    eof_ = IsEmpty() || pastEnd || (eof_ && distance >= 0);
}

void Dataset::MoveTo(int index)
{
    while (index >= RowCount() && !AllFetched())
        FetchMore();
    // Goes by bookmark, because ending an edit can shift the rows and the index would then name
    // another one.
    if (!IsEmpty() && index != cursor_)
        GotoBookmark(RowAt(std::clamp(index, 0, RowCount() - 1)).GetBookmark());
}

int Dataset::RecordCount() const
{
    // A row being inserted is in the view already, but not yet posted.
    return RowCount() - (state_ == DatasetState::Insert ? 1 : 0);
}

int Dataset::RowCount() const
{
    return static_cast<int>(d_->view.size());
}

int Dataset::RecNo() const
{
    return IndexOf(GetBookmark()) + 1;
}

DataRow Dataset::RowAt(int index) const
{
    // An index outside the view gives the id kNoRow, which lets IndexOf probe around the cursor
    // even at the end or when cursor_ is -1.
    return {*this, {index >= 0 && index < RowCount() ? d_->view[index] : Internals::kNoRow}};
}

Bookmark Dataset::GetBookmark() const
{
    return {d_->ActiveId()};
}

int Dataset::IndexOf(Bookmark bookmark) const
{
    if (!d_->Exists(bookmark.id))
        return -1;
    // A walk that deletes or moves rows asks for these, and would otherwise rebuild the table at every step.
    for (const int nearby : {cursor_, cursor_ + 1})
        if (RowAt(nearby).GetBookmark() == bookmark)
            return nearby;
    // Built on first need and emptied by ViewChanged. A view of {5, 2, 7} puts 0 in entry 5, 1 in
    // entry 2 and 2 in entry 7; ids outside the view keep -1.
    if (d_->indexById.empty()) {
        d_->indexById.assign(d_->store.IdCount(), -1);
        for (int index = 0; index < RowCount(); ++index)
            d_->indexById[d_->view[index]] = index;
    }
    return d_->indexById[bookmark.id];
}

bool Dataset::BookmarkValid(Bookmark bookmark)
{
    // An id beyond those the store has given out may belong to a packet still to come.
    while (bookmark.id >= d_->store.IdCount() && !AllFetched())
        FetchMore();
    return IndexOf(bookmark) >= 0;
}

bool Dataset::GotoBookmark(Bookmark bookmark)
{
    if (!BookmarkValid(bookmark))
        return false;
    CheckBrowseMode();
    // Looked up again, since the post or cancel above may have moved the row or filtered it out.
    const int index = IndexOf(bookmark);
    if (index >= 0)
        d_->Scroll(index);
    return index >= 0;
}

bool Dataset::Locate(const QString& fields, const std::vector<Variant>& values, LetterCase letterCase)
{
    // Comes before Matcher, which would define unknown field names on a closed dataset instead of
    // failing.
    d_->CheckActive();
    return Locate(d_->Matcher(fields, values, letterCase));
}

bool Dataset::Locate(const QString& field, const Variant& value, LetterCase letterCase)
{
    return Locate(field, field.contains(';') ? value.AsList() : std::vector<Variant>(1, value), letterCase);
}

bool Dataset::Locate(const Predicate& matches)
{
    CheckBrowseMode();
    const std::optional<DataRow> found = Find(matches);
    return found && GotoBookmark(found->GetBookmark());
}

Dataset::Iterator Dataset::begin()
{
    FetchAll();
    return {*this, 0};
}

Dataset::Iterator Dataset::end()
{
    FetchAll();
    return {*this, RowCount()};
}

std::optional<DataRow> Dataset::Find(const Predicate& matches)
{
    for (int index = 0;; ++index) {
        // The remaining packets are fetched once the loaded rows hold no match; the count is then
        // tested anew.
        if (index == RowCount())
            FetchAll();
        if (index >= RowCount())
            return std::nullopt;
        if (matches(RowAt(index)))
            return RowAt(index);
    }
}

std::optional<DataRow> Dataset::Find(const QString& fields, const std::vector<Variant>& values, LetterCase letterCase)
{
    return Active() ? Find(d_->Matcher(fields, values, letterCase)) : std::nullopt;
}

Variant Dataset::Lookup(const QString& keyField, const Variant& key, const QString& resultField)
{
    const std::optional<DataRow> found = Find(keyField, std::vector<Variant>(1, key));
    return found ? (*found)[resultField] : Variant::Null();
}

Decimal Dataset::Sum(const QString& field)
{
    return Sum([&field](const DataRow& row) { return row[field].AsDecimal(); });
}

Decimal Dataset::Sum(const std::function<Decimal(const DataRow&)>& term)
{
    Decimal sum;
    for (const DataRow row : *this)
        sum += term(row);
    return sum;
}

void Dataset::Internals::Scroll(int index, bool atBof, bool atEof)
{
    owner.beforeScroll(owner);
    // The handler may have started an edit.
    owner.CheckBrowseMode();
    PlaceCursor(index);
    // Set after PlaceCursor, which resets both flags.
    owner.bof_ |= atBof;
    owner.eof_ |= atEof;
    Notify(Notice::Scroll);
    owner.afterScroll(owner);
}

void Dataset::Internals::PlaceCursor(int index)
{
    owner.cursor_ = view.empty() ? -1 : std::clamp(index, 0, owner.RowCount() - 1);
    owner.bof_ = owner.eof_ = view.empty();
}

void Dataset::Internals::HideCurrentRow()
{
    vanishedAt = owner.cursor_;
    view.erase(view.begin() + owner.cursor_);
    ViewChanged();
    PlaceCursor(owner.cursor_);
}

// Must follow a change to the rows or order of the view, or IndexOf would answer from stale
// positions.
void Dataset::Internals::ViewChanged()
{
    indexById.clear();
    // A calculated field may number the rows.
    if (!calculated.empty())
        calculated = {};
}

Dataset::Predicate Dataset::Internals::Matcher(const QString& fields, const std::vector<Variant>& values,
                                               LetterCase letterCase)
{
    const std::vector<Field*> keys = FieldsNamed(fields);
    if (keys.size() != values.size())
        Fail("Liczba szukanych wartości nie zgadza się z liczbą pól '" + fields + "'");
    // The predicate keeps plain Field pointers, so it must not outlive the field definitions. The
    // values are copied into it.
    return [keys, values, letterCase](const DataRow& row) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (!CellHolds(keys[i]->Type(), row.Value(*keys[i]), values[i], letterCase))
                return false;
        return true;
    };
}
