// One column of a dataset: its type, how it is shown and written, and its value in the current row.
#pragma once

#include "platform/values/decimal.h"
#include "platform/values/event.h"
#include "platform/values/variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Dataset;

/// `Any` takes the type of the query's column; in memory it holds whatever it is given, also a handle.
enum class FieldType { Any, String, Memo, Blob, Integer, Boolean, Float, Decimal, Date, Time, DateTime };

enum class FieldKind {
    Column,    ///< comes from the query and is written back to its table
    Memory,    ///< editable, but lives only in the dataset
    Calculated ///< worked out from the rest of the row
};

/// What the provider may do with a column. Columns that the table does not have are left out by themselves.
struct ProviderFlags {
    bool inUpdate = true;
    bool inWhere = true;
    bool inKey = false;
};

/// Fields belong to their dataset and outlive a close and reopen, so a `Field&` may be kept.
class Field {
public:
    Field(Dataset& dataset, QString name, FieldType type, FieldKind kind);
    Field(const Field&) = delete;

    Dataset& Owner() const { return dataset_; }
    const QString& Name() const { return name_; }
    FieldType Type() const { return type_; }
    FieldKind Kind() const { return kind_; }
    bool IsText() const { return type_ == FieldType::String || type_ == FieldType::Memo; }
    bool IsNumeric() const;
    bool IsTemporal() const;

    // Reading. Null reads as "", 0, false or an invalid date; a closed or empty dataset reads as null.
    Variant Value() const;
    operator Variant() const { return Value(); }
    QString AsString() const;
    int AsInt() const;
    qint64 AsInt64() const;
    bool AsBool() const;
    double AsDouble() const;
    Decimal AsDecimal() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    bool IsNull() const;
    /// Null, or text of blanks only.
    bool IsBlank() const;
    /// Compares in the field's type, so an integer field holding 1 equals "1"; null and "" are equal.
    bool operator==(const Variant& value) const;
    bool operator==(const Field& other) const { return *this == other.Value(); }

    /// The value that the row had when it was fetched or last applied; null in an inserted row.
    Variant OldValue() const;
    /// The value if it differs from the old one, else unassigned.
    Variant NewValue() const;
    bool IsChanged() const;

    /// The form that an editor shows and `SetText` takes back.
    QString Text() const;
    /// The form that a grid or a printout shows: `onGetText`, else the display format.
    QString DisplayText() const;
    /// `value` by the display format, without `onGetText`.
    QString Formatted(const Variant& value) const;

    // Writing; raises unless the dataset is being edited. The value is converted to the field's type: text is cut to
    // the size, a decimal rounded to the scale, and "" is null in every field but a text one.
    void SetValue(const Variant& value);
    Field& operator=(const Variant& value);
    Field& operator=(const Field& other) { return *this = other.Value(); }
    void SetText(const QString& text);
    void Clear();
    /// Leaves an equal value alone, so that no handler fires; otherwise starts the edit if need be and writes.
    bool SetIfChanged(const Variant& value);
    /// `value` as the field would store it; raises if it does not fit the type.
    Variant Converted(const Variant& value) const;
    /// Not read-only, not calculated, and the dataset can be modified.
    bool CanModify() const;
    bool IsValidChar(QChar character) const;
    /// Asks the control that shows the field to take the focus; false if none did.
    bool FocusControl();
    /// Runs `handler` while the field of the current row reads as `write` would leave it, without writing it: so a
    /// control's change handler sees the input that the field gets only when the control is left. No event of the
    /// field fires; a write to the field ends it early. Input that `write` refuses is not proposed.
    void Propose(const std::function<void(Field&)>& write, const std::function<void()>& handler);

    /// The greatest length of a text; 0 for no limit.
    int Size() const { return size_; }
    /// Digits of a decimal in all (0 for no limit) and after the comma (none for no limit).
    int Precision() const { return precision_; }
    std::optional<int> Scale() const { return scale_; }
    /// The place among the dataset's fields.
    int Index() const;
    bool Visible() const { return visible_; }
    /// The name unless set; "~" breaks a line.
    const QString& Label() const { return label_.isEmpty() ? name_ : label_; }
    /// In characters; suits the type unless set.
    int Width() const;
    Qt::Alignment Alignment() const;
    const QString& DisplayFormat() const { return displayFormat_; }
    /// Controls do not edit a read-only field; code may still write it.
    bool ReadOnly() const { return readOnly_; }
    bool Required() const { return required_; }
    /// The id of the dictionary that names the field's codes.
    const QString& Origin() const { return origin_; }
    const std::optional<Decimal>& MinValue() const { return minValue_; }
    const std::optional<Decimal>& MaxValue() const { return maxValue_; }

    Field& SetSize(int size);
    Field& SetDigits(int precision, int scale);
    Field& SetIndex(int index);
    Field& SetVisible(bool visible);
    Field& SetLabel(const QString& label);
    Field& SetWidth(int characters);
    Field& SetAlignment(Qt::Alignment alignment);
    /// Numbers: "0.00", "#,##0.00 zł", "0.##". Dates: "yyyy-mm-dd hh:nn". Booleans: "Tak;Nie".
    Field& SetDisplayFormat(const QString& format);
    Field& SetReadOnly(bool readOnly = true);
    Field& SetRequired(bool required = true);
    Field& SetOrigin(const QString& dictionaryId);
    Field& SetRange(std::optional<Decimal> min, std::optional<Decimal> max);

    ProviderFlags providerFlags;

    /// After every write, also of an equal value.
    Event<void(Field&)> onChange;
    /// Sees the new value in the field; raising takes it back.
    Event<void(Field&)> onValidate;
    /// Gives the display text. While it runs, all fields of the dataset read the row that is being shown.
    Event<QString(const Field&)> onGetText;
    /// Takes over `SetText`.
    Event<void(Field&, const QString&)> onSetText;

private:
    friend class Dataset;
    friend class Provider;

    Variant InOwnType(const Variant& value) const;
    void Validate();
    void CheckRange(const Variant& value) const;
    void CopyDefinition(const Field& other);
    Field& LayoutChanged();

    Dataset& dataset_;
    QString name_;
    FieldType type_;
    FieldKind kind_;
    int size_ = 0;
    int precision_ = 0;
    std::optional<int> scale_;
    bool visible_ = true;
    QString label_;
    int width_ = 0;
    std::optional<Qt::Alignment> alignment_;
    QString displayFormat_;
    bool readOnly_ = false;
    bool required_ = false;
    QString origin_;
    std::optional<Decimal> minValue_;
    std::optional<Decimal> maxValue_;

    int slot_ = -1;         ///< where rows keep the value; for a column, its place in the query's result
    bool declared_ = false; ///< named by code, so the query must have it
    bool ownType_ = false;  ///< code gave the type, so the query's does not replace it
    bool ownSize_ = false;
    bool validating_ = false;
    struct Proposal {
        Variant value;
        int row;
    };
    std::optional<Proposal> proposal_;
    std::optional<Variant>* capture_ = nullptr; ///< while `Propose` asks what a write would store
};
