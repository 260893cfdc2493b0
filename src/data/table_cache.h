// Small lookup tables that many screens show, read once per logon. Each screen works on a copy of its own.
#pragma once

#include "platform/dataset/data_source.h"
#include "platform/values/error.h"

#include <map>

class ETableNotFoundException : public Error {
public:
    using Error::Error;
};

class TTableCache {
public:
    /// Reads the table when it is first asked for. Case matters in its name.
    Dataset& GetTable(const QString& name);
    void Clear() { tables_.clear(); }

    /// May fill a table that is not built in, or change one that is; returns whether it has.
    Event<bool(Dataset& table)> onGetTable;

private:
    std::map<QString, std::unique_ptr<Dataset>> tables_;
};

/// The program's cache, which empties itself at logout.
TTableCache& TtvCache();

/// A data source over a private copy of a cached table. It stays without data when the table cannot be had.
class TTableCacheLink : public DataSource {
public:
    enum class FirstRow { Data, Empty };

    explicit TTableCacheLink(const QString& tableName = {}, FirstRow first = FirstRow::Data,
                             TTableCache& cache = TtvCache());

    /// Takes a new copy, which is not filtered.
    void SetTableName(const QString& tableName, FirstRow first = FirstRow::Data);
    void SetFilter(Dataset::Predicate passes) { table_.SetFilter(std::move(passes)); }
    void SetFilter(const QString& field, const Variant& value) { table_.SetFilter(field, value); }
    Dataset& Table() { return table_; }

private:
    TTableCache& cache_;
    Dataset table_;
};
