// The fields of a dataset, and reading and writing its cells.
#include "platform/dataset/dataset_internals.h"
#include "platform/values/scoped.h"

#include <algorithm>

namespace {

// Gives the field type for a column the program has not typed itself. Arrays have no type of their
// own here and end up as Any.
FieldType TypeOf(const db::ColumnInfo& column)
{
    switch (column.type) {
    case db::ColumnType::Text: return FieldType::String;
    // The server calls every computed text `text`, however short.
    case db::ColumnType::Memo: return column.sourceTable != 0 ? FieldType::Memo : FieldType::String;
    case db::ColumnType::Bool: return FieldType::Boolean;
    case db::ColumnType::SmallInt:
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt: return FieldType::Integer;
    case db::ColumnType::Float: return FieldType::Float;
    case db::ColumnType::Decimal: return FieldType::Decimal;
    case db::ColumnType::Date: return FieldType::Date;
    case db::ColumnType::Time: return FieldType::Time;
    case db::ColumnType::Timestamp: return FieldType::DateTime;
    case db::ColumnType::Bytes: return FieldType::Blob;
    case db::ColumnType::Array: break;
    }
    return FieldType::Any;
}

/// A repeated name gets "_1", "_2", ...; unnamed columns are COLUMN1, COLUMN2, ...
QStringList DistinctNames(const std::vector<db::ColumnInfo>& columns)
{
    QStringList names;
    for (const db::ColumnInfo& column : columns) {
        // PostgreSQL gives this name to an expression without an alias.
        const bool unnamed = column.name == u"?column?";
        QString name = unnamed ? QString() : column.name;
        // Columns ID, id, ID become ID, id_1 and ID_2: for the third, ID_1 is tried first but
        // clashes with id_1, as case is ignored.
        for (int counter = 1; name.isEmpty() || names.contains(name, Qt::CaseInsensitive); ++counter)
            name = (unnamed ? "COLUMN" : column.name + "_") + QString::number(counter);
        names << name;
    }
    return names;
}

bool HasName(const Field& field, const QString& name)
{
    return field.Name().size() == name.size() && field.Name().compare(name, Qt::CaseInsensitive) == 0;
}

QString FieldNotFound(const QString& name)
{
    return "Nie znaleziono pola '" + name + "'";
}

} // namespace

Variant DataRow::operator[](const QString& field) const
{
    return Value((*dataset_)[field]);
}

Variant DataRow::Value(const Field& field) const
{
    return dataset_->d_->Value(bookmark_.id, field);
}

QString DataRow::DisplayText(const Field& field) const
{
    if (!dataset_->d_->Exists(bookmark_.id))
        return {};
    // While peekedId is set, ActiveId names this row, so the field formats its cell without moving
    // the cursor or firing scroll events.
    const ScopedValue peek(dataset_->d_->peekedId, bookmark_.id);
    return field.DisplayText();
}

QString DataRow::DisplayText(const QString& field) const
{
    return DisplayText((*dataset_)[field]);
}

NamedValues DataRow::Values() const
{
    NamedValues values;
    for (const Field* field : dataset_->Fields())
        values.push_back({field->Name(), Value(*field)});
    return values;
}

RowStatus DataRow::Status() const
{
    return dataset_->d_->Status(bookmark_.id);
}

// On a closed dataset an unknown name defines a column, so fields can be set up before opening.
// Define marks it as declared, so BindColumns will fail if the result turns out to lack it.
Field& Dataset::operator[](const QString& field)
{
    if (Field* found = FindField(field))
        return *found;
    if (Active())
        d_->Fail(FieldNotFound(field));
    return d_->Define(field, FieldType::Any, FieldKind::Column, 0);
}

const Field& Dataset::operator[](const QString& field) const
{
    const Field* found = FindField(field);
    if (!found)
        d_->Fail(FieldNotFound(field));
    return *found;
}

// Remembers each spelling that was found, so ID and id get separate entries for one field. Misses
// are not kept, since the field may be added later. The entries are plain pointers and must be
// cleared whenever a field leaves fields_.
Field* Dataset::FindField(const QString& field) const
{
    if (Field* known = d_->fieldBySpelling.value(field))
        return known;
    for (Field* candidate : fields_)
        if (HasName(*candidate, field))
            return d_->fieldBySpelling[field] = candidate;
    return nullptr;
}

Field& Dataset::AddField(const QString& field, FieldType type, int size)
{
    return d_->Define(field, type, FieldKind::Column, size);
}

Field& Dataset::AddMemoryField(const QString& field, FieldType type, int size)
{
    return d_->Define(field, type, FieldKind::Memory, size);
}

// The formula may be left out, and onCalcFields can then supply the value.
Field& Dataset::AddCalculated(const QString& field, FieldType type, std::function<Variant(const DataRow&)> formula)
{
    Field& added = d_->Define(field, type, FieldKind::Calculated, 0);
    if (formula)
        d_->formulas[&added] = std::move(formula);
    Recalculate();
    return added;
}

void Dataset::Recalculate()
{
    d_->calculated.clear();
    d_->Notify(Notice::Fetch);
    // Loops over a copy, because a handler of the notice may add fields.
    for (Field* field : std::vector(fields_))
        if (field->Kind() == FieldKind::Calculated)
            d_->Notify(Notice::Record, field);
}

void Dataset::ClearFieldDefinitions()
{
    Close();
    // These containers hold plain pointers into allFields, which owns the fields, so they are
    // emptied before it. Field references taken earlier end here.
    fields_.clear();
    d_->fieldBySpelling.clear();
    d_->formulas.clear();
    d_->allFields.clear();
}

// Adds to the key fields already marked rather than replacing them. Before opening, unknown names
// are defined on the way.
Dataset& Dataset::UpdateByKey(const QString& keyFields)
{
    provider.updateMode = UpdateMode::WhereKeyOnly;
    for (Field* field : d_->FieldsNamed(keyFields))
        field->providerFlags.inKey = true;
    return *this;
}

Dataset& Dataset::NeverWrite(const QString& fields)
{
    for (Field* field : d_->FieldsNamed(fields))
        field->providerFlags.inUpdate = field->providerFlags.inWhere = false;
    return *this;
}

Field& Dataset::Internals::Define(const QString& name, FieldType type, FieldKind kind, int size)
{
    const bool known = owner.FindField(name);
    Field& field = Enlist(name);
    // Calculated and stored fields number their slots separately, so a field crossing between the
    // two needs a new one.
    const bool needsSlot = !known || (field.kind_ == FieldKind::Calculated) != (kind == FieldKind::Calculated);
    field.kind_ = kind;
    field.declared_ = true;
    // Any leaves the type open, to be taken from the server column by BindColumns.
    if (type != FieldType::Any) {
        field.type_ = type;
        field.ownType_ = true;
    }
    if (size > 0)
        field.SetSize(size);
    // On a closed dataset the slots are handed out later, in BindColumns.
    if (owner.Active()) {
        if (needsSlot)
            AssignSlot(field);
        Notify(Notice::Looks);
    }
    return field;
}

Field& Dataset::Internals::Enlist(const QString& name)
{
    if (Field* listed = owner.FindField(name))
        return *listed;
    // A field that an earlier binding dropped from the list is still in allFields. Reusing it
    // keeps its settings and the references others hold to it.
    auto kept =
        std::find_if(allFields.begin(), allFields.end(), [&](const auto& field) { return HasName(*field, name); });
    if (kept == allFields.end())
        kept = allFields.insert(kept, std::make_unique<Field>(owner, name, FieldType::Any, FieldKind::Column));
    return *owner.fields_.emplace_back(kept->get());
}

// Ties the fields to the columns of a result. Slots are given out anew: columns take their
// position, then the remaining stored fields follow, while calculated ones count from 0 on their
// own. With 3 columns, one memory field and one calculated field, the memory field gets slot 3 and
// the calculated one slot 0.
void Dataset::Internals::BindColumns(const std::vector<db::ColumnInfo>& columns)
{
    const QStringList names = DistinctNames(columns);
    // Must be asked before the slots are reset just below.
    const bool firstBinding =
        std::all_of(allFields.begin(), allFields.end(), [](auto& field) { return field->slot_ < 0; });
    for (const auto& field : allFields)
        field->slot_ = -1;
    slotCount = static_cast<int>(columns.size());
    calculatedCount = 0;

    for (int slot = 0; slot < slotCount; ++slot) {
        Field& field = Enlist(names[slot]);
        // A calculated field hides a column of the same name; it gets its slot at the end, with
        // the others still lacking one.
        if (field.kind_ == FieldKind::Calculated)
            continue;
        const db::ColumnInfo& column = columns[slot];
        field.slot_ = slot;
        if (!field.ownType_)
            field.type_ = TypeOf(column);
        if (!field.ownSize_) {
            field.size_ = column.size;
            field.precision_ = column.precision;
            field.scale_ = column.precision > 0 ? std::optional(column.scale) : std::nullopt;
        }
    }
    // Without columns there is nothing to compare with, so the defined fields all stay. Otherwise
    // a column field absent from the result is an error if declared, and is dropped from the list
    // if it merely came from an earlier result.
    if (!columns.empty()) {
        const auto missing = [](const Field* field) { return field->kind_ == FieldKind::Column && field->slot_ < 0; };
        for (const Field* field : owner.fields_)
            if (missing(field) && field->declared_)
                Fail(FieldNotFound(field->Name()));
        std::erase_if(owner.fields_, missing);
        // The cache may still point to fields just dropped.
        fieldBySpelling.clear();
    }
    // Merely naming a column beforehand does not move it to the front.
    if (firstBinding && !columns.empty())
        std::stable_sort(owner.fields_.begin(), owner.fields_.end(), [this](const Field* left, const Field* right) {
            // Fields without a slot go after the columns, and the stable sort keeps their order
            // among themselves.
            const auto place = [this](const Field* field) { return field->slot_ < 0 ? slotCount : field->slot_; };
            return place(left) < place(right);
        });
    for (Field* field : owner.fields_)
        if (field->slot_ < 0)
            AssignSlot(*field);
}

void Dataset::Internals::AssignSlot(Field& field)
{
    field.slot_ = field.kind_ == FieldKind::Calculated ? calculatedCount++ : slotCount++;
    // Cached rows were sized for the former number of calculated fields.
    calculated.clear();
    if (owner.Editing())
        editBuffer.resize(slotCount);
}

// Takes names such as "ID; NAME", ignoring empty parts and spaces around each. An unknown name
// fails on an open dataset and is defined on a closed one.
std::vector<Field*> Dataset::Internals::FieldsNamed(const QString& names)
{
    std::vector<Field*> fields;
    for (const QString& name : names.split(';', Qt::SkipEmptyParts))
        fields.push_back(&owner[name.trimmed()]);
    return fields;
}

// The row that reads refer to: the peeked one while a DataRow is formatted or a row calculated,
// otherwise the one under the cursor.
int Dataset::Internals::ActiveId() const
{
    return peekedId == kNoRow ? CurrentId() : peekedId;
}

RowStatus Dataset::Internals::Status(int id) const
{
    if (!Exists(id))
        return RowStatus::Unmodified;
    // A row being inserted is not in the store yet, so its status comes from the dataset's state.
    return owner.state_ == DatasetState::Insert && IsEdited(id) ? RowStatus::Inserted : store.Status(id);
}

Variant Dataset::Internals::Value(int id, const Field& field)
{
    if (!Exists(id) || field.slot_ < 0)
        return Variant::Null();
    if (field.kind_ == FieldKind::Calculated)
        return CellAt(Calculate(id), field.slot_);
    // The row being edited is read from the buffer, so unsaved changes show at once.
    Variant cell = IsEdited(id) ? CellAt(editBuffer, field.slot_) : store.Value(id, field.slot_);
    // Two returns, so that the cell as read is moved out rather than copied.
    if (field.ownType_)
        return field.InOwnType(cell);
    return cell;
}

Variant Dataset::Internals::OldValue(int id, const Field& field)
{
    // Calculated fields keep no old value, so they give the current one.
    if (!Exists(id) || field.slot_ < 0 || field.kind_ == FieldKind::Calculated)
        return Value(id, field);
    return field.InOwnType(store.OldValue(id, field.slot_));
}

void Dataset::Internals::Write(Field& field, const Variant& value)
{
    // During a calculation, writes to calculated fields land in the cells being filled, with no
    // validation, notice or need for an edit. Other fields are refused then, as they also are when
    // they have no slot.
    if (field.kind_ == FieldKind::Calculated && calculating) {
        (*calculating)[field.slot_] = value;
        return;
    }
    if (field.kind_ == FieldKind::Calculated || calculating || field.slot_ < 0)
        Fail("Pole '" + field.Label() + "' nie może być zmieniane");
    if (!IsEdited(ActiveId()))
        Fail("Zbiór danych nie jest w trybie edycji ani dopisywania");

    const int id = CurrentId();
    field.CheckRange(value);
    field.proposal_.reset();
    // The new value goes in before Validate, so that handlers read it from the field; the old one
    // is kept for a refusal.
    const Variant previous = std::exchange(editBuffer[field.slot_], value);
    calculated.erase(id);
    try {
        field.Validate();
    } catch (...) {
        // The handler may have ended the edit, and the buffer then no longer belongs to this row.
        if (IsEdited(id))
            editBuffer[field.slot_] = previous;
        // Validation may have cached results based on the refused value.
        calculated.erase(id);
        throw;
    }
    Written(field);
}

void Dataset::Internals::Written(Field& field)
{
    // A validating handler may have ended the edit, and then nothing is left modified.
    owner.modified_ = owner.Editing();
    // Calculated at once rather than on the next read, so onCalcFields runs before the controls
    // and onChange hear of the change.
    if (owner.onCalcFields && Exists(CurrentId()))
        Calculate(CurrentId());
    Notify(Notice::Record, &field);
    if (calculatedCount > 0)
        for (Field* dependent : std::vector(owner.fields_))
            if (dependent->kind_ == FieldKind::Calculated)
                Notify(Notice::Record, dependent);
    field.onChange(field);
}

// Works out the calculated cells of a row once and keeps them until a change clears them. Formulas
// run in field order, then onCalcFields, which may overwrite their results. With fields A and B in
// that order, B can read A's result, while A finds B still unfilled, since the entry already
// exists and no second calculation starts.
const Dataset::Internals::Cells& Dataset::Internals::Calculate(int id)
{
    if (const auto known = calculated.find(id); known != calculated.end())
        return *known->second;
    // Entered first, so that a formula can read the calculated fields before it.
    const auto cells = calculated[id] = std::make_shared<Cells>(calculatedCount);
    // Makes this the active row, so that the handler reads its cells wherever the cursor stands.
    const ScopedValue peek(peekedId, id);
    const ScopedValue target(calculating, cells.get());
    try {
        for (const Field* field : owner.fields_)
            if (const auto formula = formulas.find(field); formula != formulas.end())
                (*cells)[field->slot_] = field->Converted(formula->second(DataRow(owner, {id})));
        owner.onCalcFields(owner);
    } catch (...) {
        // A half-filled entry would otherwise pass for a finished one.
        calculated.erase(id);
        throw;
    }
    // Entered again, since a handler may have cleared the cache meanwhile; the returned reference
    // needs an entry that owns the cells.
    return *(calculated[id] = cells);
}
