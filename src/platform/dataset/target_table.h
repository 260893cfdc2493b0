// The table that a provider writes to, as the server's catalogue describes it, and the statements for one changed row.
#pragma once

#include "platform/dataset/provider.h"
#include "platform/postgres/result.h"

/// A column of the query, and what the row being applied holds in it.
struct RowCell {
    const Field* field;
    db::ColumnInfo source;
    Variant oldValue;
    /// Replaced by what the server stored, so that defaults and triggers do not look like somebody else's change.
    Variant* value;
};

class TargetTable {
public:
    explicit TargetTable(QString name);

    const QString& Name() const { return name_; }
    /// Sends the row's INSERT, UPDATE or DELETE; an update of nothing sends none.
    void Write(UpdateKind kind, UpdateMode mode, const std::vector<RowCell>& cells) const;

private:
    struct Column {
        QString name;
        int number;
        bool primaryKey;
        bool generated;
        bool comparable;
    };
    struct Target;
    class Writer;

    std::vector<Target> TargetsOf(const std::vector<RowCell>& cells) const;

    QString name_;
    qint64 oid_ = 0;
    std::vector<Column> columns_;
};
