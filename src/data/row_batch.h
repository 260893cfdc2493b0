// Rows written by the batch rather than by the row: each column of a batch travels as one array, and one statement
// (`INSERT ... SELECT * FROM unnest(:0::text[], :1::integer[], ...)`) writes them all.
#pragma once

#include "platform/values/variant.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace db {

class RowBatch {
public:
    /// `statement` takes the columns as ":0", ":1", ... in the order of Add.
    RowBatch(QString statement, int columns, int size = 1000);
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    /// Sends the batch when it is full. A row of another width than the batch's is refused, and nothing of it kept.
    void Add(std::initializer_list<Variant> row);
    void Add(const std::vector<Variant>& row);
    /// Sends what is gathered. Nothing is sent by itself at the end: a failed job must not write its last rows.
    void Flush();
    int Pending() const { return pending_; }

private:
    QString statement_;
    std::vector<Variant::List> columns_;
    int size_;
    int pending_ = 0;
};

} // namespace db
