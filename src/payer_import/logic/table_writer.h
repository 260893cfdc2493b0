// Rows that the payer's dictionaries bring, written into a table as a set: each column travels as one array, and one
// statement updates by their key the rows that exist and inserts the others (another deletes those asked for). A
// format describes its table's columns once; the writer finds their types and makes its statements.
#pragma once

#include "platform/values/variant.h"

#include <QString>

#include <vector>

enum class ColumnUse {
    /// Inserted and updated.
    Written,
    /// Part of the row's key: it finds the row.
    Key,
    /// A key that may be null, compared so that null finds null.
    NullableKey,
    /// Written only when the row is new.
    InsertOnly,
    /// Carried for the expressions and conditions, and part of what finds the row (a school's NIP).
    KeySource,
    /// Carried for the expressions and conditions only.
    Source,
};

struct TableColumn {
    const char* column;
    ColumnUse use = ColumnUse::Written;
    /// Instead of a value: an SQL expression over the row's other columns, as `s.column`.
    const char* expression = nullptr;
    /// What an update sets instead of the new value, over `t.column` (the stored) and `f.column` (the new).
    const char* updating = nullptr;
};

struct TableMapping {
    const char* table;
    std::vector<TableColumn> columns;
    /// SQL conditions over `s.column` that a row must meet to be written: the rows it refers to exist.
    std::vector<QString> conditions = {};
};

class TableWriter {
public:
    explicit TableWriter(TableMapping mapping);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    /// The columns that take values, in the order of the arrays that Upsert and Delete take: all but expressions.
    const std::vector<const TableColumn*>& Carried() const { return carried_; }
    /// One array for each carried column, a row at each index; a blank text is stored as null.
    void Upsert(std::vector<Variant::List> columns) const;
    void Delete(std::vector<Variant::List> columns) const;

private:
    void Run(const QString& statement, std::vector<Variant::List> columns) const;

    TableMapping mapping_;
    std::vector<const TableColumn*> carried_;
    QString upsert_, delete_;
};
