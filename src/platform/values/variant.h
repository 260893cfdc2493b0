// The one value type of cells, parameters, keys and activity data.
#pragma once

#include "platform/values/decimal.h"
#include "platform/values/timestamp.h"

#include <QByteArray>
#include <QStringList>

#include <any>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

/// Unassigned ("nobody has set it") and Null ("set to nothing") differ. Both read as 0, false, "" and an invalid date;
/// any other value that does not fit the type asked for raises ConversionError.
class Variant {
public:
    enum class Kind {
        Unassigned,
        Null,
        Bool,
        Integer,
        Float,
        Decimal,
        Text,
        Date,
        Time,
        DateTime,
        Bytes,
        List,
        Handle
    };
    using List = std::vector<Variant>;

    Variant();
    Variant(const Variant&);
    Variant(Variant&&) noexcept;
    Variant& operator=(const Variant&);
    Variant& operator=(Variant&&) noexcept;
    ~Variant();

    Variant(std::nullopt_t);
    Variant(bool value);
    Variant(int value);
    Variant(long value);
    Variant(long long value);
    Variant(unsigned value);
    Variant(unsigned long value);
    Variant(double value);
    Variant(const Decimal& value);
    Variant(QString value);
    Variant(const char* utf8);
    Variant(QChar value);
    Variant(char value);
    /// An invalid date or time is Null.
    Variant(QDate value);
    Variant(QTime value);
    Variant(const QDateTime& value);
    Variant(Timestamp value);
    Variant(QByteArray value);
    Variant(List values);
    Variant(const QStringList& values);
    Variant(const std::vector<int>& values);
    template <class T>
    Variant(const std::optional<T>& value) : Variant(value ? Variant(*value) : Null())
    {
    }
    /// A pointer would silently become a Boolean: use Handle.
    Variant(const void*) = delete;

    static Variant Null() { return std::nullopt; }
    /// Carries any copyable object, such as a pointer to a dataset. Read it back with AsHandle of the very same type.
    template <class T>
    static Variant Handle(T object)
    {
        return FromAny(std::any(std::move(object)));
    }

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsUnassigned() const { return GetKind() == Kind::Unassigned; }
    /// Null proper; usually HasValue is the better question.
    bool IsNull() const { return GetKind() == Kind::Null; }
    /// Neither Unassigned nor Null.
    bool HasValue() const { return GetKind() > Kind::Null; }
    /// Without a value, or an empty text.
    bool IsBlank() const;
    bool IsNumber() const { return GetKind() >= Kind::Integer && GetKind() <= Kind::Decimal; }
    bool IsTemporal() const { return GetKind() >= Kind::Date && GetKind() <= Kind::DateTime; }
    bool IsText() const { return GetKind() == Kind::Text; }
    bool IsList() const { return GetKind() == Kind::List; }

    /// True for a number other than 0 and for the texts "1", "T" and "true".
    bool AsBool() const;
    int AsInt() const;
    qint64 AsInt64() const;
    double AsDouble() const;
    Decimal AsDecimal() const;
    /// As a person reads it: "12,5", the short date format, "1" or "0" for a Boolean.
    QString AsString() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    Timestamp AsTimestamp() const;
    QByteArray AsBytes() const;
    /// A single value is a list of one, no value an empty list.
    List AsList() const;
    /// `T{}` when there is no value.
    template <class T>
    T AsHandle() const
    {
        return HasValue() ? *std::any_cast<T>(&Any(typeid(T))) : T{};
    }
    /// Any of the types above, or an optional of one.
    template <class T>
    T As() const
    {
        T result{};
        ConvertTo(result);
        return result;
    }

    /// `fallback` when there is no value.
    Variant Or(const Variant& fallback) const { return HasValue() ? *this : fallback; }
    /// Null in place of 0, for an id that may be missing.
    Variant NullIfZero() const;

    /// Numbers compare by value whatever their kind, also with a text that holds a number; likewise dates.
    /// Null equals only Null. Order: Unassigned, Null, then the values; texts by code point.
    friend bool operator==(const Variant& left, const Variant& right);
    friend std::weak_ordering operator<=>(const Variant& left, const Variant& right);

private:
    struct Unassigned {};
    struct NullValue {};

    static Variant FromAny(std::any object);
    const std::any& Any(const std::type_info& type) const;
    template <class T>
    const T& Held() const;

    void ConvertTo(Variant& out) const { out = *this; }
    void ConvertTo(bool& out) const { out = AsBool(); }
    void ConvertTo(int& out) const { out = AsInt(); }
    void ConvertTo(qint64& out) const { out = AsInt64(); }
    void ConvertTo(double& out) const { out = AsDouble(); }
    void ConvertTo(Decimal& out) const { out = AsDecimal(); }
    void ConvertTo(QString& out) const { out = AsString(); }
    void ConvertTo(QDate& out) const { out = AsDate(); }
    void ConvertTo(QTime& out) const { out = AsTime(); }
    void ConvertTo(QDateTime& out) const { out = AsDateTime(); }
    void ConvertTo(QByteArray& out) const { out = AsBytes(); }
    template <class T>
    void ConvertTo(std::optional<T>& out) const
    {
        if (HasValue())
            out = As<T>();
    }

    std::variant<Unassigned, NullValue, bool, qint64, double, Decimal, QString, QDate, QTime, Timestamp, QByteArray,
                 std::shared_ptr<const List>, std::shared_ptr<const std::any>>
        value_;
};
