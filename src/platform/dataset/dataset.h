// Rows in memory with a cursor and a log of changes. With a command text the rows come from the database and
// `ApplyUpdates` writes the changes back; without one it is a plain memory table.
//
//     Dataset visits;
//     visits.Open("SELECT * FROM opieka WHERE id_pac = :0", patientId);
//     for (DataRow visit : visits)
//         total += visit["cena"].AsDecimal();
//     visits.Edit();
//     visits["uwagi"] = "pilne";
//     visits.ApplyUpdates();
#pragma once

#include "platform/dataset/field.h"
#include "platform/dataset/provider.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DataSource;
class RowStore;
namespace db {
struct Statement;
}

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class RowStatus { Unmodified, Modified, Inserted, Deleted };
enum class LetterCase { Match, Ignore };

/// A row's ordinal in fetch order, so it survives sorting, filtering and a reopen.
struct Bookmark {
    int id = -1;
    explicit operator bool() const { return id >= 0; }
    auto operator<=>(const Bookmark&) const = default;
};

struct SortKey {
    QString field;
    bool descending = false;
    bool operator==(const SortKey&) const = default;
};

struct NamedValue {
    QString name;
    Variant value;
};
using NamedValues = std::vector<NamedValue>;

/// Reads any row without moving the cursor or firing its events. The row being edited shows its unposted values.
class DataRow {
public:
    DataRow(const Dataset& dataset, Bookmark bookmark) : dataset_(&dataset), bookmark_(bookmark) {}

    Variant operator[](const QString& field) const;
    Variant Value(const Field& field) const;
    QString DisplayText(const Field& field) const;
    QString DisplayText(const QString& field) const;
    /// A copy of the row that outlives the dataset.
    NamedValues Values() const;
    RowStatus Status() const;
    Bookmark GetBookmark() const { return bookmark_; }

private:
    const Dataset* dataset_;
    Bookmark bookmark_;
};

class Dataset {
public:
    using Handler = Event<void(Dataset&)>;
    using Predicate = std::function<bool(const DataRow&)>;
    class Iterator;
    class Snapshot;

    explicit Dataset(QString datasetName = {});
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;
    ~Dataset();

    /// Shown in error messages.
    QString name;
    Provider provider{*this};

    // --- Query

    const QString& CommandText() const { return commandText_; }
    /// Takes effect at the next open. Parameters that the new text still names keep their values; the rest go.
    Dataset& SetCommandText(const QString& sql);
    /// Creates the parameter if the text does not name it yet.
    Dataset& SetParam(const QString& param, const Variant& value);
    /// Raises if there is no such parameter.
    Variant& Param(const QString& param);
    bool HasParam(const QString& param) const;
    /// The text with its parameters, as the next open will send it.
    db::Statement Query() const;
    /// Fetches packets of 500 rows as they are needed, for lists that can hold a whole register.
    void SetFetchOnDemand(bool onDemand = true) { fetchOnDemand_ = onDemand; }
    bool AllFetched() const;
    void FetchMore();
    void FetchAll();

    /// Does nothing when already open; a failure leaves the dataset closed.
    void Open();
    /// Closes, then opens `sql` with `values` as its parameters :0, :1, ...
    template <typename... Values>
    void Open(const QString& sql, const Values&... values)
    {
        OpenWith(sql, {Variant(values)...});
    }
    void OpenWith(const QString& sql, const std::vector<Variant>& values);
    void Open(const db::Statement& query);
    /// Opens with the query's columns and no rows, without running it: for a detail whose master has no row yet.
    /// The columns of a query text are asked of the server once a database.
    void OpenEmpty();
    /// Drops the rows and their pending changes.
    void Close();
    void Reopen();
    /// Reopens and returns to the same bookmark if there still is one. If the rows cannot be read again, it raises
    /// and leaves the dataset open on the rows and the row it had.
    void Refresh();
    /// Reopens and goes to the row with these values, ignoring case; fails as Refresh does.
    bool RefreshAndLocate(const QString& fields, const std::vector<Variant>& values);

    DatasetState State() const { return state_; }
    bool Active() const { return state_ != DatasetState::Inactive; }
    /// In edit or insert state.
    bool Editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }

    // --- Fields. Names ignore case; a list of names is written "a;b".

    /// Raises if an open dataset has no such field. On a closed one it declares the column, so that properties and
    /// handlers can be set beforehand; the open then raises if the query lacks it.
    Field& operator[](const QString& field);
    const Field& operator[](const QString& field) const;
    Field* FindField(const QString& field) const;
    const std::vector<Field*>& Fields() const { return fields_; }
    /// A field of a memory table, or a query's column read as `type`. Undeclared columns get fields at the open.
    Field& AddField(const QString& field, FieldType type, int size = 0);
    /// An editable field beside a query's columns that never reaches the database.
    Field& AddMemoryField(const QString& field, FieldType type, int size = 0);
    /// Worked out by `formula`, or by `onCalcFields` if there is none, when first read after the row changed.
    Field& AddCalculated(const QString& field, FieldType type, std::function<Variant(const DataRow&)> formula = {});
    /// For calculated fields that depend on something outside their row.
    void Recalculate();
    /// Closes the dataset and removes every field.
    void ClearFieldDefinitions();
    /// Updates and deletes find their row by these columns alone, so only a vanished row is a conflict.
    Dataset& UpdateByKey(const QString& keyFields);
    /// Columns that are neither written nor compared.
    Dataset& NeverWrite(const QString& fields);

    // --- Cursor. Every move first posts a modified edit and cancels an unmodified one.

    void First();
    void Last();
    /// On the last row it stays there and sets `Eof`.
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return RowCount() == 0; }
    /// The posted rows fetched so far that pass the filter.
    int RecordCount() const;
    /// From 1; 0 when empty.
    int RecNo() const;
    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark bookmark);
    /// False, and no move, if the row is gone or filtered out.
    bool GotoBookmark(Bookmark bookmark);
    /// Moves to the first row with these values, if there is one. Null finds null.
    bool Locate(const QString& fields, const std::vector<Variant>& values, LetterCase letterCase = LetterCase::Match);
    bool Locate(const QString& field, const Variant& value, LetterCase letterCase = LetterCase::Match);
    bool Locate(const Predicate& matches);

    // --- Rows, without moving the cursor. Indexes count from 0 in the order shown.

    /// `RecordCount`, and the row being inserted.
    int RowCount() const;
    DataRow RowAt(int index) const;
    DataRow CurrentRow() const { return {*this, GetBookmark()}; }
    /// -1 when empty.
    int CurrentIndex() const { return cursor_; }
    /// -1 if the row is not shown.
    int IndexOf(Bookmark bookmark) const;
    void MoveTo(int index);
    /// Fetches all rows. To change rows on the way, use `Walk` of row_walk.h.
    Iterator begin();
    Iterator end();
    std::optional<DataRow> Find(const Predicate& matches);
    std::optional<DataRow> Find(const QString& fields, const std::vector<Variant>& values,
                                LetterCase letterCase = LetterCase::Match);
    /// `resultField` of the first row whose `keyField` holds `key`; null if there is none.
    Variant Lookup(const QString& keyField, const Variant& key, const QString& resultField);
    Decimal Sum(const QString& field);
    Decimal Sum(const std::function<Decimal(const DataRow&)>& term);

    // --- Editing

    /// Inserts when the dataset is empty; does nothing while editing.
    void Edit();
    /// A new row before the current one.
    void Insert();
    void Append();
    /// Raises unless editing.
    void Post();
    void PostIfEditing();
    void Cancel();
    /// Posts a modified edit and cancels an unmodified one.
    void CheckBrowseMode();
    /// Makes the bound controls write what was typed into them.
    void UpdateRecord();
    /// Moves on to the next row, else the previous one.
    void Delete();
    /// Deletes every row that passes the filter, with the usual events, and returns their number.
    int DeleteAll();
    /// Drops all rows and pending changes without events; nothing is deleted from the database.
    void EmptyDataset();
    void ClearFields();
    /// Starts the edit if need be and writes the values; does not post.
    void Set(const NamedValues& values);
    /// Appends and posts one row.
    void AppendRow(const NamedValues& values);
    /// Writes every field that `row` has under the same name; the dataset must be editing.
    void CopyRow(const DataRow& row);
    /// Becomes an open memory table with the fields and the shown rows of `source`, and no pending changes.
    void CopyFrom(Dataset& source);
    /// A field of the row being edited was written.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool CanModify() const { return !readOnly_; }

    // --- Change log

    int ChangeCount() const;
    /// Of the current row. A posted insert stays `Inserted` through later edits until it is applied.
    RowStatus UpdateStatus() const;
    /// Posts, then writes the changes in one transaction, joining an open one. A failure, also a later rollback of the
    /// joined transaction, keeps them all pending. An error is raised; false means that `provider.onUpdateError` took
    /// the error instead.
    bool ApplyUpdates();
    void CancelUpdates();
    /// Takes back the pending change of the current row.
    void RevertRecord();
    /// Forgets the log: the rows as they are count as unchanged.
    void MergeChangeLog();
    /// The posted rows, their pending changes and the cursor, as a point to return to.
    Snapshot TakeSnapshot() const;
    /// Cancels an edit and returns to the snapshot; does nothing if the dataset was closed since.
    void Restore(const Snapshot& snapshot);
    /// After an open that failed, shows the snapshot's rows and row again as they were; does nothing on an open dataset.
    void Reshow(const Snapshot& snapshot);
    /// True while Restore puts the rows back, so that the state it leaves is not taken for the user's post or cancel.
    bool Restoring() const { return restoring_; }

    // --- Filter and order. Both outlive a reopen, and neither touches pending changes.

    /// Sets the filter and switches it on; an empty predicate removes it.
    void SetFilter(Predicate passes);
    void SetFilter(const QString& field, const Variant& value);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    /// "nazwisko;data_ur DESC". Text sorts the Polish way, nulls come first; "" returns to fetch order.
    void SortBy(const QString& fields);
    void SetSortKeys(std::vector<SortKey> keys);
    const std::vector<SortKey>& SortKeys() const { return sortKeys_; }

    // --- Controls. While disabled they hear nothing, but the events below still fire. See also row_walk.h.

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    /// The first packet of an opening has come from the server and its rows are not yet taken in: what is sent ahead
    /// now is worked on by the server while they are.
    Handler afterFirstPacket;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll, beforeApplyUpdates, afterApplyUpdates;
    /// Fills a new row with defaults, which do not count as modifications.
    Handler onNewRecord;
    /// Writes the calculated fields; while it runs, all fields read the row being calculated. It also fires after
    /// each write to the row being edited.
    Handler onCalcFields;

private:
    friend class DataRow;
    friend class DataSource;
    friend class Field;
    friend class Provider;
    struct Internals;
    enum class Notice {
        State,
        Layout, ///< other fields and other rows
        Looks,  ///< properties of fields; like `Fetch` it leaves alone what is being typed
        Rows,
        Fetch, ///< more rows, and the same current one
        Scroll,
        Record,   ///< values of the current row
        EditStart ///< heard by the sources only
    };

    QString commandText_;
    NamedValues params_;
    bool fetchOnDemand_ = false;
    DatasetState state_ = DatasetState::Inactive;
    std::vector<Field*> fields_;
    int cursor_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    bool filtered_ = false;
    std::vector<SortKey> sortKeys_;
    int disableCount_ = 0;
    bool restoring_ = false;
    std::unique_ptr<Internals> d_;

    void ReopenKeepingRows();
};

class Dataset::Iterator {
public:
    Iterator(const Dataset& dataset, int index) : dataset_(&dataset), index_(index) {}
    DataRow operator*() const { return dataset_->RowAt(index_); }
    void operator++() { ++index_; }
    bool operator==(const Iterator&) const = default;

private:
    const Dataset* dataset_;
    int index_;
};

class Dataset::Snapshot {
    friend class Dataset;
    std::shared_ptr<const RowStore> rows_;
    Bookmark current_;
    int openNumber_ = -1;
    std::shared_ptr<const db::Statement> query_;
};
