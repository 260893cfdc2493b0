// Writes a dataset's change log to its table, one INSERT, UPDATE or DELETE for each changed row.
#pragma once

#include "platform/values/error.h"
#include "platform/values/event.h"

#include <QString>

#include <exception>
#include <memory>
#include <vector>

class Dataset;
class Field;
class TargetTable;

enum class UpdateKind { Modify, Insert, Delete };

enum class UpdateMode {
    WhereAll,    ///< the row must still hold all its old values, so a change made by somebody else is a conflict
    WhereKeyOnly ///< by the key fields, or the table's primary key if none is marked, and the old values of the
                 ///< columns written, so that only a change to those by somebody else is a conflict
};

/// An update or delete found no row: somebody else changed or deleted it.
class RecordChangedError : public Error {
public:
    RecordChangedError() : Error("Nie znaleziono rekordu lub został zmieniony przez innego użytkownika") {}
};

/// One changed row on its way to the database. Its fields give `Value`, `OldValue` and `NewValue`; what a hook writes
/// into them is stored, and reaches the dataset's own row once the whole apply has succeeded.
struct RowUpdate {
    Field& operator[](const QString& field) const;

    /// Holds this one row, in edit state.
    Dataset& row;
    UpdateKind kind;
    /// Set by a hook that did the write itself, or wants none.
    bool applied = false;
};

class Provider {
public:
    explicit Provider(Dataset& dataset);
    ~Provider();

    /// The table to write to; when empty, the first one after the query's own FROM.
    QString tableName;
    UpdateMode updateMode = UpdateMode::WhereAll;

    /// Fires for every changed row, also when none of the changed fields is written.
    Event<void(RowUpdate&)> beforeUpdateRecord;
    Event<void(RowUpdate&)> afterUpdateRecord;
    /// Gets the first error of an apply, after the rollback and inside its `catch`: `throw;` passes it on, returning
    /// ends the apply quietly. Without a handler the error is raised.
    Event<void(const Error&, UpdateKind)> onUpdateError;

private:
    friend class Dataset;
    struct AppliedRow;

    bool Apply();
    void ApplyRow(RowUpdate& update);
    void Write(RowUpdate& update);
    const TargetTable& Table();
    void Merge(const std::vector<AppliedRow>& applied);

    Dataset& dataset_;
    std::unique_ptr<TargetTable> table_;
};
