/*
 * Keeps each row as a chain of states: untouched in its packet, then replaced by a `Row` object
 * once something happens to it. `Put` swaps in a new object instead of altering the old one, so
 * copies of the store keep what they had. The log lists ids whose change is pending; `Insert`,
 * `Modify` and `Delete` add to it, `Revert` and `Merge` take out. Ids index `rows_` directly, so
 * hidden rows keep their place there.
 */
#include "platform/dataset/row_store.h"

#include <algorithm>
#include <numeric>

Variant CellAt(const RowStore::Cells& cells, int slot)
{
    return slot >= 0 && slot < std::ssize(cells) && cells[slot].HasValue() ? cells[slot] : Variant::Null();
}

void RowStore::AddPacket(db::Result packet)
{
    // Ids run on from `fetched_`, not from the size of `rows_`: after 100 rows, a packet of 50
    // gets 100 to 149. No reserved id may therefore be in use while packets are still being added.
    const int count = packet.RowCount();
    packets_.push_back({std::move(packet), fetched_});
    rows_.resize(rows_.size() + count);
    order_.resize(order_.size() + count);
    std::iota(order_.end() - count, order_.end(), fetched_);
    fetched_ += count;
}

int RowStore::Reserve()
{
    rows_.emplace_back();
    Put(IdCount() - 1, RowStatus::Deleted);
    return IdCount() - 1;
}

void RowStore::Release(int id)
{
    // Ids are positions, so only the last can be given back; an earlier one stays behind as a
    // deleted row.
    if (id == IdCount() - 1)
        rows_.pop_back();
}

const std::vector<db::ColumnInfo>& RowStore::Columns() const
{
    static const std::vector<db::ColumnInfo> none;
    return packets_.empty() ? none : packets_.front().result.Columns();
}

Variant RowStore::Value(int id, int slot) const
{
    if (rows_[id])
        return CellAt(rows_[id]->values, slot);
    // Finds the last packet that starts at or before the id. With packets starting at 0, 100 and
    // 200, id 150 steps back from 200 to 100 and reads its row 50.
    const Packet& packet = *--std::upper_bound(packets_.begin(), packets_.end(), id,
                                               [](int row, const Packet& next) { return row < next.firstId; });
    return slot < packet.result.ColumnCount() ? packet.result.Value(id - packet.firstId, slot) : Variant::Null();
}

Variant RowStore::OldValue(int id, int slot) const
{
    return Status(id) == RowStatus::Unmodified ? Value(id, slot) : CellAt(rows_[id]->old, slot);
}

RowStore::Cells RowStore::Values(int id, int slotCount) const
{
    Cells cells(slotCount);
    for (int slot = 0; slot < slotCount; ++slot)
        cells[slot] = Value(id, slot);
    return cells;
}

RowStore::Cells RowStore::OldValues(int id, int slotCount) const
{
    Cells cells(slotCount);
    for (int slot = 0; slot < slotCount; ++slot)
        cells[slot] = OldValue(id, slot);
    return cells;
}

void RowStore::Insert(int id, Cells values, int beforeId)
{
    Put(id, RowStatus::Inserted, std::move(values));
    // An unknown `beforeId` also puts the row last, since `find` then returns the end.
    order_.insert(beforeId < 0 ? order_.end() : std::find(order_.begin(), order_.end(), beforeId), id);
    log_.push_back(id);
}

void RowStore::Modify(int id, Cells values)
{
    const RowStatus status = Status(id);
    if (status == RowStatus::Unmodified)
        log_.push_back(id);
    // An inserted row stays inserted, so it still needs one INSERT. The old values are those
    // before the first change: 10 changed to 12 and then 15 keeps 10.
    Put(id, status == RowStatus::Inserted ? status : RowStatus::Modified, std::move(values), LastApplied(id));
}

void RowStore::Delete(int id)
{
    const RowStatus status = Status(id);
    // The server never saw this row, so it just leaves the log and nothing is sent.
    if (status == RowStatus::Inserted)
        return Revert(id);
    if (status == RowStatus::Unmodified)
        log_.push_back(id);
    const Cells old = LastApplied(id);
    Put(id, RowStatus::Deleted, old, old);
}

void RowStore::Revert(int id)
{
    if (Status(id) == RowStatus::Unmodified)
        return;
    Put(id, Status(id) == RowStatus::Inserted ? RowStatus::Deleted : RowStatus::Unmodified, rows_[id]->old);
    Unlog(id);
}

void RowStore::Merge(int id, Cells values)
{
    Put(id, Status(id) == RowStatus::Deleted ? RowStatus::Deleted : RowStatus::Unmodified, std::move(values));
    Unlog(id);
}

void RowStore::MergeAll()
{
    // The log is taken out first because `Merge` erases from `log_`, which would upset a loop over
    // it.
    for (const int id : std::exchange(log_, {}))
        Merge(id, rows_[id]->values);
}

void RowStore::Empty()
{
    // The first packet stays because `Columns` reads from it. A later packet starts at id 0 too,
    // and `Value` picks the later of the two.
    if (!packets_.empty())
        packets_.resize(1, packets_.front());
    rows_.clear();
    order_.clear();
    log_.clear();
    fetched_ = 0;
    complete = true;
}

void RowStore::Put(int id, RowStatus status, Cells values, Cells old)
{
    rows_[id] = std::make_shared<const Row>(Row{status, std::move(values), std::move(old)});
}

RowStore::Cells RowStore::LastApplied(int id) const
{
    // A row without an object is read from its packet; a merged or reverted one has its base in
    // `values`, a pending one in `old`.
    if (!rows_[id])
        return Values(id, static_cast<int>(Columns().size()));
    return Status(id) == RowStatus::Unmodified ? rows_[id]->values : rows_[id]->old;
}

void RowStore::Unlog(int id)
{
    std::erase(log_, id);
}
