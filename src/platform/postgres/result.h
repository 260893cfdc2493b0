// What the server answered. The rows stay as libpq delivered them; a cell is converted when it is read.
#pragma once

#include "platform/values/variant.h"

#include <memory>
#include <string_view>

struct pg_result;

namespace db {

enum class ColumnType {
    /// varchar and char, and whatever has no type of its own here.
    Text,
    /// text, which has no length.
    Memo,
    Bool,
    SmallInt,
    Integer,
    BigInt,
    Float,
    Decimal,
    Date,
    Time,
    Timestamp,
    Bytes,
    /// Read as a list.
    Array,
};

struct ColumnInfo {
    QString name;
    ColumnType type = ColumnType::Text;
    /// The declared length of a text; 0 when it has none.
    int size = 0;
    /// Of a decimal; 0 when it declares none.
    int precision = 0;
    int scale = 0;
    /// The table that the column is read from, and its number there; 0 for an expression.
    qint64 sourceTable = 0;
    int sourceColumn = 0;
};

class Row;

/// Cheap to copy, and usable while other statements run: `for (const db::Row& row : result)`.
class Result {
public:
    class Iterator;

    /// No rows and no columns.
    Result();
    /// Takes over `result`.
    explicit Result(pg_result* result);

    int RowCount() const;
    bool IsEmpty() const { return RowCount() == 0; }
    int AffectedRows() const;

    const std::vector<ColumnInfo>& Columns() const;
    int ColumnCount() const { return static_cast<int>(Columns().size()); }
    /// Without regard to case, the first of two equal names winning; -1 when there is none.
    int FindColumn(QAnyStringView name) const;
    /// Raises when there is none.
    int ColumnIndex(QAnyStringView name) const;

    bool IsNull(int row, int column) const;
    Variant Value(int row, int column) const;
    /// The server's own text of the cell, in UTF-8.
    std::string_view RawText(int row, int column) const;

    Row operator[](int row) const;
    Iterator begin() const;
    Iterator end() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

/// One row, which keeps its result alive: `row["nazwisko"].AsString()`.
class Row {
public:
    Row(Result result, int index) : result_(std::move(result)), index_(index) {}

    Variant operator[](int column) const { return result_.Value(index_, column); }
    Variant operator[](QAnyStringView column) const { return (*this)[result_.ColumnIndex(column)]; }
    const std::vector<ColumnInfo>& Columns() const { return result_.Columns(); }
    bool HasColumn(QAnyStringView column) const { return result_.FindColumn(column) >= 0; }
    int Index() const { return index_; }

private:
    friend class Result::Iterator;
    Result result_;
    int index_;
};

class Result::Iterator {
public:
    explicit Iterator(Row row) : row_(std::move(row)) {}

    const Row& operator*() const { return row_; }
    Iterator& operator++()
    {
        ++row_.index_;
        return *this;
    }
    bool operator==(const Iterator& other) const { return row_.index_ == other.row_.index_; }

private:
    Row row_;
};

} // namespace db
