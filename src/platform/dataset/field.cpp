/*
 * Gives access to one column of whichever row the dataset is reading, and holds the column's type,
 * limits and looks. Reads of the current value go through `Value`, which asks the dataset for the
 * cell unless a proposal stands in for it. Writes end in `SetValue`, which converts the input to
 * the field's type and hands it to the dataset, or to `Propose` while that is capturing. The field
 * itself keeps no cell, only a proposal for as long as a handler runs. Setters for the looks tell
 * an open dataset about a real change.
 */
#include "platform/dataset/field.h"

#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset_internals.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <algorithm>

bool CellHolds(FieldType type, const Variant& cell, const Variant& value, LetterCase letterCase)
{
    // A blank matches only another blank, so it is never converted and compared as 0 or false.
    if (cell.IsBlank() || value.IsBlank())
        return cell.IsBlank() && value.IsBlank();
    // The cell's kind decides: against a text cell, a number is compared by its text form.
    if (cell.IsText())
        return cell.AsString().compare(value.AsString(),
                                       letterCase == LetterCase::Ignore ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    // One boolean side is enough to compare both as truth values, so a cell that holds a number
    // can match true.
    if (type == FieldType::Boolean || value.GetKind() == Variant::Kind::Bool)
        return cell.AsBool() == value.AsBool();
    return cell == value;
}

Field::Field(Dataset& dataset, QString name, FieldType type, FieldKind kind)
    : dataset_(dataset), name_(std::move(name)), type_(type), kind_(kind)
{
}

bool Field::IsNumeric() const
{
    return type_ == FieldType::Integer || type_ == FieldType::Float || type_ == FieldType::Decimal;
}

bool Field::IsTemporal() const
{
    return type_ == FieldType::Date || type_ == FieldType::Time || type_ == FieldType::DateTime;
}

Variant Field::Value() const
{
    const int id = dataset_.d_->ActiveId();
    // A proposal counts only for the row it was made for; other rows read meanwhile, for painting
    // or calculating, show their stored values.
    if (proposal_ && proposal_->row == id)
        return proposal_->value;
    return dataset_.d_->Value(id, *this);
}

QString Field::AsString() const
{
    return Value().AsString();
}

int Field::AsInt() const
{
    return Value().AsInt();
}

qint64 Field::AsInt64() const
{
    return Value().AsInt64();
}

bool Field::AsBool() const
{
    return Value().AsBool();
}

double Field::AsDouble() const
{
    return Value().AsDouble();
}

Decimal Field::AsDecimal() const
{
    return Value().AsDecimal();
}

QDate Field::AsDate() const
{
    return Value().AsDate();
}

QTime Field::AsTime() const
{
    return Value().AsTime();
}

QDateTime Field::AsDateTime() const
{
    return Value().AsDateTime();
}

QByteArray Field::AsBytes() const
{
    return Value().AsBytes();
}

bool Field::IsNull() const
{
    return !Value().HasValue();
}

bool Field::IsBlank() const
{
    const Variant value = Value();
    return !value.HasValue() || (value.IsText() && value.AsString().trimmed().isEmpty());
}

bool Field::operator==(const Variant& value) const
{
    return CellHolds(type_, Value(), value);
}

Variant Field::OldValue() const
{
    // Goes past a proposal, so during `Propose` the proposed value is compared with the real old
    // one.
    return dataset_.d_->OldValue(dataset_.d_->ActiveId(), *this);
}

Variant Field::NewValue() const
{
    return IsChanged() ? Value() : Variant();
}

bool Field::IsChanged() const
{
    // Uses the field's own equality: null turned into "" is no change, but a different letter case
    // is one.
    return !(*this == OldValue());
}

QString Field::Text() const
{
    // Without its counterpart, what `onGetText` gives could not be typed back.
    return onGetText && onSetText ? onGetText(*this) : AsString();
}

QString Field::DisplayText() const
{
    return onGetText ? onGetText(*this) : Formatted(Value());
}

QString Field::Formatted(const Variant& value) const
{
    using Kind = Variant::Kind;
    const bool plain = displayFormat_.isEmpty();
    // Goes by the kind of the value, not the field's type, so a field of type `Any` is formatted
    // by what it holds at the moment.
    switch (value.GetKind()) {
    // The negated value is the section number: true picks section 0, "Tak", and false picks
    // section 1, "Nie".
    case Kind::Bool: return (plain ? "Tak;Nie" : displayFormat_).section(';', !value.AsBool(), !value.AsBool());
    case Kind::Integer:
    case Kind::Float:
    case Kind::Decimal: return plain ? value.AsString() : FormatNumber(value.AsDecimal(), displayFormat_);
    case Kind::Date: return plain ? FormatDate(value.AsDate()) : FormatDate(value.AsDate(), displayFormat_);
    case Kind::Time: return plain ? FormatTime(value.AsTime()) : FormatTime(value.AsTime(), displayFormat_);
    case Kind::DateTime:
        if (!plain)
            return FormatDateTime(value.AsDateTime(), displayFormat_);
        // Without a format of its own, a timestamp at exactly midnight shows as a date alone.
        return value.AsTime() == QTime(0, 0) ? FormatDate(value.AsDate()) : FormatDateTime(value.AsDateTime());
    case Kind::Bytes:
    case Kind::Handle: return {};
    default: return value.AsString();
    }
}

void Field::SetValue(const Variant& value)
{
    // Set only while `Propose` runs its `write`; the value is then caught and the dataset is not
    // touched. In both branches the conversion comes first, so a value that does not fit raises
    // before anything is stored.
    if (capture_)
        *capture_ = Converted(value);
    else
        dataset_.d_->Write(*this, Converted(value));
}

Field& Field::operator=(const Variant& value)
{
    SetValue(value);
    return *this;
}

void Field::SetText(const QString& text)
{
    // The handler alone decides what is written. If it writes nothing to this field, `Propose`
    // finds nothing to propose.
    if (onSetText)
        onSetText(*this, text);
    else
        SetValue(text);
}

void Field::Clear()
{
    SetValue(Variant::Null());
}

// Works in two steps: `write` runs with `capture_` set, to learn what it would store, and then
// `handler` runs with that value as the proposal. If nothing was captured, `handler` still runs,
// but on the stored values.
void Field::Propose(const std::function<void(Field&)>& write, const std::function<void()>& handler)
{
    std::optional<Variant> proposed;
    try {
        const ScopedValue capturing(capture_, &proposed);
        write(*this);
    } catch (const std::exception&) {
        // `write` may have stored a value before it raised, and that must not be proposed.
        proposed.reset();
    }
    if (!proposed)
        return handler();
    Dataset::Internals& rows = *dataset_.d_;
    const int id = rows.ActiveId();
    // Calculated fields are worked out anew from the proposal, and again after it.
    const auto forget = [&] { rows.calculated.erase(id); };
    forget();
    const ScopedValue proposing(proposal_, Proposal{*proposed, id});
    // Also covers a handler that raises; otherwise the calculated fields would go on showing
    // results of a value that was never written.
    const Finally recalculate(forget);
    handler();
}

bool Field::SetIfChanged(const Variant& value)
{
    // Comparing after the conversion makes input equal if it would be stored the same: with a
    // scale of 2, 1.004 leaves a stored 1.00 alone. It also means that unfit input raises before
    // an edit is started.
    if (*this == Converted(value))
        return false;
    dataset_.Edit();
    SetValue(value);
    return true;
}

Variant Field::Converted(const Variant& value) const
{
    Variant converted;
    try {
        converted = InOwnType(value);
    } catch (const ConversionError&) {
        const QString shown = value.IsText() ? "'" + value.AsString() + "'" : "Podana wartość";
        throw ConversionError(shown + " nie jest poprawną wartością pola '" + Label() + "'");
    }
    // Applies to `String` only; a `Memo` is never cut. With a size of 3, "abcd" is stored as
    // "abc".
    if (type_ == FieldType::String && size_ > 0 && converted.HasValue())
        return converted.AsString().left(size_);
    // Tests whether a scale is set, not its value: a scale of 0 rounds to whole numbers, while an
    // unset one leaves the digits alone.
    if (type_ == FieldType::Decimal && scale_ && converted.HasValue())
        return converted.AsDecimal().Rounded(*scale_);
    return converted;
}

Variant Field::InOwnType(const Variant& value) const
{
    const bool keepsText = IsText() || type_ == FieldType::Any;
    // Blank text in a field of another type, such as an emptied number box, becomes null instead
    // of a conversion error. Text and `Any` fields keep it.
    if (!value.HasValue() || (!keepsText && value.IsText() && value.AsString().trimmed().isEmpty()))
        return Variant::Null();
    switch (type_) {
    case FieldType::String:
    case FieldType::Memo: return value.AsString();
    case FieldType::Blob: return value.AsBytes();
    case FieldType::Integer: return value.AsInt64();
    case FieldType::Boolean: return value.AsBool();
    case FieldType::Float: return value.AsDouble();
    case FieldType::Decimal: return value.AsDecimal();
    case FieldType::Date: return value.AsDate();
    case FieldType::Time: return value.AsTime();
    case FieldType::DateTime: return value.AsTimestamp();
    case FieldType::Any: break;
    }
    return value;
}

void Field::Validate()
{
    // A handler may write the field it is validating; without this guard that write would validate
    // again, without end. What the handler writes is therefore not passed to `onValidate` a second
    // time.
    if (validating_)
        return;
    const ScopedValue validating(validating_, true);
    onValidate(*this);
}

void Field::CheckRange(const Variant& value) const
{
    // Null and anything else that is not a number passes, whatever the bounds.
    if (!value.IsNumber() || (!minValue_ && !maxValue_))
        return;
    const Decimal number = value.AsDecimal();
    // Both bounds are inclusive and either may be missing: with 1 to 10, 10 passes and 10.01
    // raises.
    if ((minValue_ && number < *minValue_) || (maxValue_ && number > *maxValue_)) {
        const QString from = minValue_ ? " od " + minValue_->ToString() : "";
        const QString to = maxValue_ ? " do " + maxValue_->ToString() : "";
        throw Error(
            Format("%s nie jest poprawną wartością pola '%s'. Dozwolony zakres:%s%s", number, Label(), from, to));
    }
}

bool Field::CanModify() const
{
    return !readOnly_ && kind_ != FieldKind::Calculated && dataset_.CanModify();
}

// Judges a single character without its place, so a sign in the middle of a number passes here.
// Fields that are not numeric accept everything.
bool Field::IsValidChar(QChar character) const
{
    if (!IsNumeric() || (character >= u'0' && character <= u'9'))
        return true;
    return QStringView(type_ == FieldType::Integer ? u"+-" : u"+-,.").contains(character);
}

bool Field::FocusControl()
{
    bool focused = false;
    // Once one source has taken the focus, the short circuit keeps the remaining ones from being
    // asked.
    dataset_.d_->ForEachSource([&](DataSource& source) { focused = focused || source.FocusControl(*this); });
    return focused;
}

int Field::Index() const
{
    const std::vector<Field*>& fields = dataset_.fields_;
    const auto found = std::find(fields.begin(), fields.end(), this);
    return found == fields.end() ? -1 : static_cast<int>(found - fields.begin());
}

int Field::Width() const
{
    constexpr int kWidestText = 40;
    if (width_ > 0)
        return width_;
    switch (type_) {
    // A size of 10 gives 10, a size of 200 is held to 40, and a text without a limit gets 20.
    case FieldType::String: return size_ > 0 ? std::min(size_, kWidestText) : kWidestText / 2;
    case FieldType::Memo: return kWidestText;
    case FieldType::Boolean:
    case FieldType::Time: return 5;
    case FieldType::DateTime: return 16;
    default: return 10;
    }
}

Qt::Alignment Field::Alignment() const
{
    // A number with `onGetText` is usually a code that is shown by its name.
    return alignment_.value_or(IsNumeric() && !onGetText ? Qt::AlignRight : Qt::AlignLeft);
}

Field& Field::SetSize(int size)
{
    size_ = size;
    ownSize_ = true;
    return *this;
}

Field& Field::SetDigits(int precision, int scale)
{
    precision_ = precision;
    scale_ = scale;
    ownSize_ = true;
    return *this;
}

Field& Field::SetIndex(int index)
{
    std::vector<Field*>& fields = dataset_.fields_;
    // The field is removed before the index is clamped, so the index is its final place: moving A
    // to 2 in A, B, C, D gives B, C, A, D. Too large an index means last. A field that is not in
    // the list stays out of it.
    if (index == Index() || std::erase(fields, this) == 0)
        return *this;
    fields.insert(fields.begin() + std::clamp(index, 0, static_cast<int>(fields.size())), this);
    return LayoutChanged();
}

Field& Field::SetVisible(bool visible)
{
    // `std::exchange` stores the new value and returns the old one, so setting the same value
    // again sends no notice. The setters below, down to `SetOrigin`, work the same way.
    return std::exchange(visible_, visible) == visible ? *this : LayoutChanged();
}

Field& Field::SetLabel(const QString& label)
{
    return std::exchange(label_, label) == label ? *this : LayoutChanged();
}

Field& Field::SetWidth(int characters)
{
    return std::exchange(width_, characters) == characters ? *this : LayoutChanged();
}

Field& Field::SetAlignment(Qt::Alignment alignment)
{
    // An unset alignment equals no value, so the first call counts as a change even if it names
    // the default.
    return std::exchange(alignment_, alignment) == alignment ? *this : LayoutChanged();
}

Field& Field::SetDisplayFormat(const QString& format)
{
    return std::exchange(displayFormat_, format) == format ? *this : LayoutChanged();
}

Field& Field::SetReadOnly(bool readOnly)
{
    return std::exchange(readOnly_, readOnly) == readOnly ? *this : LayoutChanged();
}

Field& Field::SetOrigin(const QString& dictionaryId)
{
    return std::exchange(origin_, dictionaryId) == dictionaryId ? *this : LayoutChanged();
}

Field& Field::SetRequired(bool required)
{
    required_ = required;
    return *this;
}

// Replaces both bounds at once, so an empty one lifts that limit. Values already stored are not
// checked here.
Field& Field::SetRange(std::optional<Decimal> min, std::optional<Decimal> max)
{
    minValue_ = min;
    maxValue_ = max;
    return *this;
}

// Takes over the type and the looks. The name, kind, slot, range, read-only and required flags and
// the event handlers stay this field's own, and no notice is sent.
void Field::CopyDefinition(const Field& other)
{
    type_ = other.type_;
    size_ = other.size_;
    precision_ = other.precision_;
    scale_ = other.scale_;
    visible_ = other.visible_;
    label_ = other.label_;
    width_ = other.width_;
    alignment_ = other.alignment_;
    displayFormat_ = other.displayFormat_;
    origin_ = other.origin_;
    ownType_ = other.ownType_;
    providerFlags = other.providerFlags;
}

Field& Field::LayoutChanged()
{
    // A closed dataset gets no notice, so fields can be set up before opening without one for each
    // setter.
    if (dataset_.Active())
        dataset_.d_->Notify(Dataset::Notice::Looks);
    return *this;
}
