// What the sources of this folder share about a dataset; not for use outside it.
#pragma once

#include "platform/dataset/row_store.h"
#include "platform/postgres/statement.h"

#include <QHash>

#include <unordered_map>

struct Dataset::Internals {
    using Cells = RowStore::Cells;
    static constexpr int kNoRow = -1;

    explicit Internals(Dataset& dataset) : owner(dataset) {}

    // Opening and notices: dataset.cpp
    void Open(bool empty);
    void Load(bool empty = false);
    /// The next packet, or all that is left; `opening` for the first of an opening.
    void Fetch(bool all, bool opening = false);
    void Unload();
    void CheckActive() const;
    [[noreturn]] void Fail(const QString& message) const;
    void SetState(DatasetState state);
    void Notify(Notice notice, Field* field = nullptr);
    void ForEachSource(const std::function<void(DataSource&)>& visit);

    // Fields and cells: dataset_fields.cpp
    Field& Define(const QString& name, FieldType type, FieldKind kind, int size);
    Field& Enlist(const QString& name);
    void BindColumns(const std::vector<db::ColumnInfo>& columns);
    void AssignSlot(Field& field);
    std::vector<Field*> FieldsNamed(const QString& names);
    /// The row that fields read: the one being calculated or shown, else the current one.
    int ActiveId() const;
    int CurrentId() const { return owner.cursor_ < 0 ? kNoRow : view[owner.cursor_]; }
    bool Exists(int id) const { return id >= 0 && id < store.IdCount(); }
    bool IsEdited(int id) const { return owner.Editing() && id == CurrentId(); }
    RowStatus Status(int id) const;
    Variant Value(int id, const Field& field);
    Variant OldValue(int id, const Field& field);
    void Write(Field& field, const Variant& value);
    void Written(Field& field);
    const Cells& Calculate(int id);

    // The rows shown and the cursor: dataset_cursor.cpp, dataset_order.cpp
    void Scroll(int index, bool atBof = false, bool atEof = false);
    void PlaceCursor(int index);
    void HideCurrentRow();
    void ViewChanged();
    bool Passes(int id) const;
    void BuildView();
    /// Builds the view anew, stays on the row `id` if it is still shown, and tells the controls.
    void Rebuild(int id, int fallbackIndex);
    void Sort(std::vector<int>& ids);
    bool Precedes(int leftId, int rightId);
    bool Reposition();
    Predicate Matcher(const QString& fields, const std::vector<Variant>& values, LetterCase letterCase);

    // Editing: dataset_editing.cpp
    void CheckCanModify() const;
    void BeginInsert(bool atEnd);
    void DropEdit();
    void CheckRequired();
    /// Makes this dataset the one-row copy that the provider's hooks see.
    void MirrorStructure(Dataset& source, const int& sourceId);
    void MirrorRow(const RowStore& source, int id);

    Dataset& owner;
    RowStore store;
    /// What was sent at the open, for the later packets.
    db::Statement openedQuery;
    int openNumber = 0;

    /// Also the fields that the last query did not have, so that references to them stay good.
    std::vector<std::unique_ptr<Field>> allFields;
    QHash<QString, Field*> fieldBySpelling;
    int slotCount = 0;
    int calculatedCount = 0;
    std::unordered_map<const Field*, std::function<Variant(const DataRow&)>> formulas;
    std::unordered_map<int, std::shared_ptr<Cells>> calculated;
    /// Where `onCalcFields` writes while it runs.
    Cells* calculating = nullptr;
    int peekedId = kNoRow;

    /// The ids of the rows shown, in their order.
    std::vector<int> view;
    /// The inverse of `view`; built when needed.
    std::vector<int> indexById;
    /// Where the row last hidden stood.
    int vanishedAt = -1;
    Predicate filter;

    Cells editBuffer;
    int insertBeforeId = kNoRow;

    std::vector<DataSource*> sources;
    bool layoutChangedUnheard = false;
    /// Expires with the dataset.
    std::shared_ptr<const bool> lifetime = std::make_shared<bool>();
};

/// Whether a cell of a field of this type holds `value`.
bool CellHolds(FieldType type, const Variant& cell, const Variant& value, LetterCase letterCase = LetterCase::Match);
