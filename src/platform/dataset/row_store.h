// The posted rows of a dataset and their pending changes. A row stays in the server's result until it is changed, and
// changed rows are immutable, so a copy of the store is a cheap snapshot.
#pragma once

#include "platform/dataset/dataset.h"
#include "platform/postgres/result.h"

/// Rows are known by their id, the ordinal in which they arrived, and cells by their field's slot.
class RowStore {
public:
    using Cells = std::vector<Variant>;

    void AddPacket(db::Result packet);
    /// An id for a row that is being inserted; it counts as deleted until `Insert`.
    int Reserve();
    void Release(int id);

    int IdCount() const { return static_cast<int>(rows_.size()); }
    int FetchedCount() const { return fetched_; }
    /// The columns of the query; none in a memory table.
    const std::vector<db::ColumnInfo>& Columns() const;
    /// Every row in its unsorted place, deleted ones included.
    const std::vector<int>& Order() const { return order_; }
    /// The changed rows, in the order of their first change.
    const std::vector<int>& Log() const { return log_; }

    RowStatus Status(int id) const { return rows_[id] ? rows_[id]->status : RowStatus::Unmodified; }
    Variant Value(int id, int slot) const;
    Variant OldValue(int id, int slot) const;
    Cells Values(int id, int slotCount) const;
    Cells OldValues(int id, int slotCount) const;

    /// Before the row `beforeId`, or last when that is negative.
    void Insert(int id, Cells values, int beforeId);
    void Modify(int id, Cells values);
    void Delete(int id);
    void Revert(int id);
    /// The row's change is no longer pending, and these are its values.
    void Merge(int id, Cells values);
    void MergeAll();
    /// Hides every row and drops the log.
    void Empty();

    /// False while the server has more packets.
    bool complete = true;

private:
    struct Row {
        RowStatus status;
        Cells values;
        /// Only while a change is pending.
        Cells old;
    };
    struct Packet {
        db::Result result;
        int firstId;
    };

    void Put(int id, RowStatus status, Cells values = {}, Cells old = {});
    Cells LastApplied(int id) const;
    void Unlog(int id);

    std::vector<Packet> packets_;
    std::vector<std::shared_ptr<const Row>> rows_;
    std::vector<int> order_;
    std::vector<int> log_;
    int fetched_ = 0;
};

/// Null beyond the end: a field may have been added after the cells were.
Variant CellAt(const RowStore::Cells& cells, int slot);
