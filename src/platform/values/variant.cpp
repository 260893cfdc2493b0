/*
 * Holds one value of changing kind and converts it on demand. The constructors settle the kind,
 * and the As methods read it directly or by way of a wider form: numbers through AsDecimal, dates
 * and times through AsTimestamp. A blank value converts to zero or to an empty result, while one
 * that cannot be converted ends in Refuse, which throws ConversionError. Comparison uses the same
 * conversions, so a text and a number can be equal.
 */
#include "platform/values/variant.h"

#include "platform/values/error.h"
#include "platform/values/format.h"

#include <algorithm>
#include <cmath>

using Kind = Variant::Kind;

namespace {

// `wanted` completes the Polish sentence after "nie jest" and so stands in the instrumental case.
[[noreturn]] void Refuse(const Variant& value, const char* wanted)
{
    // Depends on the order of Kind: only kinds before Bytes are printed in the message, the others
    // appear as "…".
    const bool printable = value.GetKind() < Kind::Bytes;
    throw ConversionError(Format("Wartość '%s' nie jest %s.", printable ? value.AsString() : "…", wanted));
}

// Bool counts as a number here, so true equals 1 in comparisons.
bool IsNumeric(const Variant& value)
{
    return value.IsNumber() || value.GetKind() == Kind::Bool;
}

/// The text as a value of the same family as `other`; the text itself when it holds none.
Variant ReadLike(const Variant& text, const Variant& other)
{
    const QString content = text.AsString();
    Variant read;
    if (IsNumeric(other))
        read = Decimal::Parse(content);
    else if (other.GetKind() == Kind::Time)
        read = ParseTime(content);
    else if (other.IsTemporal())
        read = ParseDateTime(content);
    return read.Or(text);
}

} // namespace

Variant::Variant() = default;
Variant::Variant(const Variant&) = default;
Variant::Variant(Variant&&) noexcept = default;
Variant& Variant::operator=(const Variant&) = default;
Variant& Variant::operator=(Variant&&) noexcept = default;
Variant::~Variant() = default;

Variant::Variant(std::nullopt_t) : value_(NullValue{}) {}
Variant::Variant(bool value) : value_(value) {}
Variant::Variant(int value) : value_(qint64{value}) {}
Variant::Variant(long value) : value_(qint64{value}) {}
Variant::Variant(long long value) : value_(value) {}
Variant::Variant(unsigned value) : value_(qint64{value}) {}
Variant::Variant(unsigned long value) : value_(static_cast<qint64>(value)) {}
Variant::Variant(double value) : value_(value) {}
Variant::Variant(const Decimal& value) : value_(value) {}
Variant::Variant(QString value) : value_(std::move(value)) {}
Variant::Variant(const char* utf8) : value_(QString::fromUtf8(utf8)) {}
Variant::Variant(QChar value) : value_(QString(value)) {}
Variant::Variant(char value) : Variant(QChar(value)) {}
Variant::Variant(Timestamp value) : value_(value) {}
Variant::Variant(QByteArray value) : value_(std::move(value)) {}
// The list is shared and constant, so copying the Variant does not copy the elements.
Variant::Variant(List values) : value_(std::make_shared<const List>(std::move(values))) {}
Variant::Variant(const QStringList& values) : Variant(List(values.begin(), values.end())) {}
Variant::Variant(const std::vector<int>& values) : Variant(List(values.begin(), values.end())) {}

// An invalid date becomes Null. Parsing relies on this: a failed ParseDate or ParseDateTime yields
// a Variant for which HasValue is false.
Variant::Variant(QDate value) : value_(NullValue{})
{
    if (value.isValid())
        value_ = value;
}

Variant::Variant(QTime value) : value_(NullValue{})
{
    if (value.isValid())
        value_ = value;
}

Variant::Variant(const QDateTime& value) : value_(NullValue{})
{
    if (value.date().isValid())
        value_ = Timestamp::From(value.date(), value.time());
}

// Copies of the handle share one object, and handles are compared by its address, not its content.
Variant Variant::FromAny(std::any object)
{
    Variant handle;
    handle.value_ = std::make_shared<const std::any>(std::move(object));
    return handle;
}

// The caller must have checked the kind: for another T, get_if gives null and the dereference is
// undefined.
template <class T>
const T& Variant::Held() const
{
    return *std::get_if<T>(&value_);
}

const std::any& Variant::Any(const std::type_info& type) const
{
    // The kind is tested first because Held needs it. The type must match exactly; a base class
    // does not do.
    if (GetKind() != Kind::Handle || Held<std::shared_ptr<const std::any>>()->type() != type)
        Refuse(*this, "obiektem oczekiwanego typu");
    return *Held<std::shared_ptr<const std::any>>();
}

// A text of spaces is not blank.
bool Variant::IsBlank() const
{
    return !HasValue() || (IsText() && Held<QString>().isEmpty());
}

bool Variant::AsBool() const
{
    if (GetKind() == Kind::Bool)
        return Held<bool>();
    if (IsText()) {
        const QString word = Held<QString>().trimmed().toLower();
        if (word == u"t" || word == u"true")
            return true;
        if (word == u"f" || word == u"n" || word == u"false")
            return false;
    }
    // Other text must be a number: "1" is true, "0" is false, and "abc" is refused. Blank reads as
    // false.
    return !AsDecimal().IsZero();
}

int Variant::AsInt() const
{
    const qint64 wide = AsInt64();
    // A number outside int does not survive the cast there and back: 3000000000 comes back
    // different and is refused.
    if (wide != static_cast<int>(wide))
        Refuse(*this, "liczbą z dopuszczalnego zakresu");
    return static_cast<int>(wide);
}

qint64 Variant::AsInt64() const
{
    // An Integer is returned directly; other kinds take the way through Decimal, where blank gives
    // 0.
    return GetKind() == Kind::Integer ? Held<qint64>() : AsDecimal().ToInt64();
}

double Variant::AsDouble() const
{
    return GetKind() == Kind::Float ? Held<double>() : AsDecimal().ToDouble();
}

Decimal Variant::AsDecimal() const
{
    if (IsBlank())
        return {};
    switch (GetKind()) {
    case Kind::Bool: return int{Held<bool>()};
    case Kind::Integer: return Held<qint64>();
    case Kind::Float: return Decimal::FromDouble(Held<double>());
    case Kind::Decimal: return Held<Decimal>();
    case Kind::Text:
        if (const auto parsed = Decimal::Parse(Held<QString>()))
            return *parsed;
        // Unreadable text joins the kinds that have no number, such as dates and lists.
        [[fallthrough]];
    default: Refuse(*this, "liczbą");
    }
}

QString Variant::AsString() const
{
    switch (GetKind()) {
    case Kind::Unassigned:
    case Kind::Null: return {};
    case Kind::Text: return Held<QString>();
    case Kind::Bool:
    // A Bool is written as "1" or "0".
    case Kind::Integer: return QString::number(AsInt64());
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written "0,3".
    case Kind::Float: return QString::number(Held<double>(), 'g', 15).replace('.', ',');
    case Kind::Decimal: return Held<Decimal>().ToString();
    case Kind::Date: return FormatDate(Held<QDate>());
    case Kind::Time: return FormatTime(Held<QTime>(), "hh:nn:ss");
    case Kind::DateTime:
        // Midnight is left out, so a time stamp at 00:00 looks like a plain date.
        return FormatDate(AsDate()) + (AsTime() == QTime(0, 0) ? "" : FormatTime(AsTime(), " hh:nn:ss"));
    case Kind::Bytes: return QString::fromUtf8(Held<QByteArray>());
    case Kind::List: {
        QStringList texts;
        // Elements are converted by the same method, so a handle inside the list makes the whole
        // conversion fail.
        for (const Variant& element : AsList())
            texts << element.AsString();
        return texts.join(',');
    }
    case Kind::Handle: break;
    }
    Refuse(*this, "tekstem");
}

Timestamp Variant::AsTimestamp() const
{
    if (IsBlank())
        return {};
    switch (GetKind()) {
    case Kind::Date: return Timestamp::From(Held<QDate>());
    // A bare time is placed on day 0, which is why AsDate and AsDateTime turn Kind::Time away
    // first.
    case Kind::Time: return Timestamp::From({}, Held<QTime>());
    case Kind::DateTime: return Held<Timestamp>();
    case Kind::Text:
        // The parsed value is a time stamp, so the call goes only one level deeper.
        if (const Variant parsed = ParseDateTime(Held<QString>()); parsed.HasValue())
            return parsed.AsTimestamp();
        [[fallthrough]];
    default: Refuse(*this, "poprawną datą");
    }
}

QDate Variant::AsDate() const
{
    return IsBlank() || GetKind() == Kind::Time ? QDate() : AsTimestamp().Date();
}

QTime Variant::AsTime() const
{
    // Tried first because ParseDateTime needs a date and would reject "14:30". Text with a date
    // goes on to AsTimestamp.
    if (IsText())
        if (const QTime time = ParseTime(Held<QString>()); time.isValid())
            return time;
    return IsBlank() ? QTime() : AsTimestamp().Time();
}

QDateTime Variant::AsDateTime() const
{
    return IsBlank() || GetKind() == Kind::Time ? QDateTime() : AsTimestamp().ToDateTime();
}

QByteArray Variant::AsBytes() const
{
    return GetKind() == Kind::Bytes ? Held<QByteArray>() : AsString().toUtf8();
}

Variant::List Variant::AsList() const
{
    if (IsList())
        return *Held<std::shared_ptr<const List>>();
    // A single value is a list of one, and so is an empty text; only a missing value gives an
    // empty list.
    return HasValue() ? List(1, *this) : List();
}

Variant Variant::NullIfZero() const
{
    // The comparison reads text as a number, so "0" becomes Null too, while "abc" stays as it is.
    return !HasValue() || *this == 0 ? Null() : *this;
}

bool operator==(const Variant& left, const Variant& right)
{
    if (left.IsText() && right.IsText())
        return left.Held<QString>() == right.Held<QString>();
    return (left <=> right) == 0;
}

std::weak_ordering operator<=>(const Variant& left, const Variant& right)
{
    // Compared as whole numbers, without the detour through Decimal.
    if (left.GetKind() == Kind::Integer && right.GetKind() == Kind::Integer)
        return left.Held<qint64>() <=> right.Held<qint64>();
    if (IsNumeric(left) && IsNumeric(right)) {
        // One Float makes both sides double. std::weak_order also places NaN, which the plain
        // operator would leave unordered.
        if (left.GetKind() == Kind::Float || right.GetKind() == Kind::Float)
            return std::weak_order(left.AsDouble(), right.AsDouble());
        return left.AsDecimal() <=> right.AsDecimal();
    }
    // A date equals the time stamp of its midnight.
    if (left.IsTemporal() && right.IsTemporal())
        return left.AsTimestamp() <=> right.AsTimestamp();

    if (left.GetKind() != right.GetKind()) {
        // Text is read as the other side's family: "10" is greater than 9, though as text it would
        // sort before "9". The IsText test stops the recursion when the text could not be read.
        if (left.IsText())
            if (const Variant read = ReadLike(left, right); !read.IsText())
                return read <=> right;
        if (right.IsText())
            if (const Variant read = ReadLike(right, left); !read.IsText())
                return left <=> read;
        // Kinds with nothing in common follow the order of the enum, so mixed values still sort
        // consistently.
        return left.GetKind() <=> right.GetKind();
    }

    switch (left.GetKind()) {
    case Kind::Text: return left.Held<QString>().compare(right.Held<QString>()) <=> 0;
    case Kind::Bytes: return left.Held<QByteArray>().compare(right.Held<QByteArray>()) <=> 0;
    // Element by element; if one list is the beginning of the other, the shorter comes first.
    case Kind::List: return left.AsList() <=> right.AsList();
    case Kind::Handle:
        return left.Held<std::shared_ptr<const std::any>>() <=> right.Held<std::shared_ptr<const std::any>>();
    // Two Nulls are equal here, unlike in SQL.
    default: return std::weak_ordering::equivalent;
    }
}
