// Many positions written as a set. The position row decides for each position what a single write would do (by its
// status and its contract's model); while a PositionSet lives, the row hands what it decided to the set instead of
// writing it, and Write sends it in a few statements for each kind: archived versions, corrections, cancelled rows,
// changed rows (only their changed columns, guarded as a single write guards them), new rows and the marks of their
// visits. The triggers of the table mark the visits for a new version once for each statement, so a set gives the same
// versions as the same writes one by one.
//
//     PositionSet set;
//     for (...) row.Update();     // decided and gathered
//     set.Write();                // all of it, or nothing
#pragma once

#include "data/table_row.h"
#include "platform/postgres/statement.h"
#include "platform/values/variant.h"

#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class ps_rozliczenia;

class PositionSet {
public:
    /// Where the new positions' ids come from.
    enum class Ids {
        /// From the sequence as the rows ask for them, `expected` of them at once as the set is made.
        Drawn,
        /// Drawn by the insert itself, for a set whose writer needs none of them before it is written: each new
        /// position holds a provisional id below zero until then, and StoredId tells what it became.
        ByTheInsert,
    };

    explicit PositionSet(int expected = 0, Ids ids = Ids::Drawn);
    /// What was gathered and not written is dropped.
    ~PositionSet();
    PositionSet(const PositionSet&) = delete;
    PositionSet& operator=(const PositionSet&) = delete;

    /// Sends what was gathered, in one transaction (or within the open one), and starts afresh. Raises what the
    /// statements raise; then nothing of it stays written.
    void Write();
    /// Drops what was gathered since the last Write.
    void Drop();
    /// The positions gathered since the last Write.
    int Count() const;
    /// The stored id of a new position of the last Write, given its provisional one; any other id as it is.
    int StoredId(int id) const;

    // The row's writes. Each is gathered into the set that lives, or else done at once.

    /// A new id of a position.
    static int NextId();
    /// Gathers the row's filled columns as a new position; false when no set lives, and the row writes itself.
    static bool Insert(const ps_rozliczenia& row);
    /// Gathers the changes of the stored position as a single write makes them: only the columns whose value differs
    /// from what was read, each guarded by what was read, and the stored version raised when `raised`. A position
    /// that another desk changed meanwhile fails the whole set with RecordChangedError. False when no set lives.
    static bool Update(int position, const std::vector<ColumnChange>& changes, bool raised);
    /// The stored version of the position copied into the archive.
    static void Archive(int position);
    /// The stored position cancelled: marked deleted, and its negated correction added.
    static void Cancel(int position);
    /// The visit's booked events settled, and the visit's office status with them.
    static void MarkVisit(int visit);
    /// Run after the set's writes, when it is written: what refers to positions that the set adds.
    static void Later(const db::Statement& statement);

private:
    struct Gathered;
    std::unique_ptr<Gathered> gathered_;
    PositionSet* outer_ = nullptr;
    Ids ids_ = Ids::Drawn;
    /// The ids that the last Write drew for the provisional ones -1, -2, ...
    std::vector<int> stored_;
};
