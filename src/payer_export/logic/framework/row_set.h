// The rows of one statement for a batch of units, found by the unit they belong to, and read cell by cell as the
// server wrote them: a message wants numbers with a point and dates year first, which is the server's own text.
#pragma once

#include "platform/postgres/result.h"

#include <QHash>

#include <array>

class RowSet {
public:
    RowSet() = default;
    /// `key` is an integer column that names the unit.
    RowSet(db::Result result, const char* key);

    /// Rows of the unit, in the order of the result.
    const std::vector<int>& Of(int unit) const;
    int Count() const { return result_.RowCount(); }

    QString Text(int row, const char* column) const;
    bool IsNull(int row, const char* column) const;
    /// A Boolean column, or a text "1" or "T".
    bool IsTrue(int row, const char* column) const;
    int Int(int row, const char* column) const { return Text(row, column).toInt(); }
    /// The row with its cells' values, for the routines that read a db::Row.
    db::Row Row(int row) const { return result_[row]; }

private:
    int Column(const char* column) const;

    db::Result result_;
    QHash<int, std::vector<int>> units_;
    // By the address of the name: the writers name columns by literals. The last column found at each of a few
    // places, chosen by the address, is at hand before the hash.
    mutable QHash<const void*, int> columns_;
    mutable std::array<std::pair<const void*, int>, 128> recent_{};
};

/// One row of a RowSet: `row["nazwisko"]`.
class RowRef {
public:
    RowRef() = default;
    RowRef(const RowSet& set, int row) : set_(&set), row_(row) {}

    bool IsValid() const { return set_ != nullptr; }
    QString operator[](const char* column) const { return set_ ? set_->Text(row_, column) : QString(); }
    bool IsNull(const char* column) const { return !set_ || set_->IsNull(row_, column); }
    bool IsTrue(const char* column) const { return set_ && set_->IsTrue(row_, column); }
    int Int(const char* column) const { return set_ ? set_->Int(row_, column) : 0; }

private:
    const RowSet* set_ = nullptr;
    int row_ = -1;
};
