/*
 * Does decimal arithmetic on a 128-bit count of units and a scale, so that 12.50 is 1250 units at
 * scale 2. Operators first bring their operands to a fitting scale through Rescaled, which
 * multiplies by a power of ten under an overflow check or divides with rounding. Sums and products
 * that do not fit throw through Overflow, while Parse answers unreadable text with nullopt.
 */
#include "platform/values/decimal.h"

#include "platform/values/error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Units = __int128;

constexpr int kMaxDigits = 38;
constexpr int kQuotientScale = 12;

// 10^38 is the largest power of ten that a signed 128-bit integer holds.
constexpr auto kPowersOfTen = [] {
    std::array<Units, kMaxDigits + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

[[noreturn]] void Overflow()
{
    throw ConversionError("Liczba jest poza dopuszczalnym zakresem.");
}

Units Multiplied(Units left, Units right)
{
    Units product;
    if (__builtin_mul_overflow(left, right, &product))
        Overflow();
    return product;
}

Units Magnitude(Units value)
{
    return value < 0 ? -value : value;
}

Units RoundedQuotient(Units dividend, Units divisor)
{
    const Units remainder = Magnitude(dividend % divisor);
    // Comparing with the rest of the divisor avoids doubling the remainder, which might overflow.
    // 25 / 10 leaves 5, and 5 >= 10 - 5, so 2 becomes 3.
    const bool awayFromZero = remainder >= Magnitude(divisor) - remainder;
    // Division truncates toward zero, so the step outward takes its sign from the operands: for -5
    // / 10 the quotient is 0 and has no sign to go by, yet the result must be -1.
    return dividend / divisor + (!awayFromZero ? 0 : (dividend < 0) == (divisor < 0) ? 1 : -1);
}

// Going to a larger scale is exact, going to a smaller one rounds: 1250 from scale 2 becomes
// 125000 at scale 4 and 13 at scale 0. The scales may differ by at most 38, the end of the table.
Units Rescaled(Units units, int from, int to)
{
    return to >= from ? Multiplied(units, kPowersOfTen[to - from]) : RoundedQuotient(units, kPowersOfTen[from - to]);
}

} // namespace

Decimal Decimal::FromUnits(qint64 units, int scale)
{
    return {units, scale};
}

Decimal Decimal::FromDouble(double value)
{
    constexpr int kSignificantDigits = 15;
    if (!std::isfinite(value))
        Overflow();
    // 1234.5 has 4 whole digits and is printed with 11 places; 0.00123 counts as -2 and gets 17.
    // Zero is set apart because it has no logarithm.
    const int wholeDigits = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1;
    const auto parsed = Parse(QString::number(value, 'f', std::clamp(kSignificantDigits - wholeDigits, 0, kMaxScale)));
    if (!parsed)
        Overflow();
    return parsed->WithoutTrailingZeros();
}

std::optional<Decimal> Decimal::Parse(QStringView text)
{
    QString compact = text.toString();
    compact.removeIf([](QChar c) { return c.isSpace(); });
    const QByteArray bytes = compact.toUtf8();
    return Parse(std::string_view(bytes.constData(), bytes.size()));
}

std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    Units units = 0;
    int scale = 0;
    int digits = 0;
    bool inFraction = false;
    std::optional<char> firstDropped;
    for (const char c : text) {
        if ((c == '.' || c == ',') && !inFraction) {
            inFraction = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else if (scale == kMaxScale || digits == kMaxDigits) {
            // A surplus digit before the point cannot be dropped without changing the size of the
            // number, so the text is refused. In the fraction only the first surplus digit is
            // remembered, as it alone decides the rounding.
            if (!inFraction)
                return std::nullopt;
            firstDropped = firstDropped.value_or(c);
        } else {
            units = units * 10 + (c - '0');
            ++digits;
            scale += inFraction;
        }
    }
    // Refuses empty text, a lone sign and a lone separator, while "5," and ",5" pass.
    if (digits == 0)
        return std::nullopt;
    // An empty optional compares less than any digit, so nothing is added when nothing was
    // dropped. The sign comes afterwards, which sends halves away from zero.
    if (firstDropped >= '5')
        ++units;
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::Rounded(int places) const
{
    places = std::clamp(places, 0, kMaxScale);
    return {Rescaled(units_, scale_, places), places};
}

Decimal Decimal::Truncated(int places) const
{
    // Unlike Rounded, this adds no zeros when the number has fewer places than asked for.
    return places >= scale_ ? *this : Decimal(units_ / kPowersOfTen[scale_ - places], places);
}

Decimal Decimal::WithoutTrailingZeros() const
{
    Decimal result = *this;
    for (; result.scale_ > 0 && result.units_ % 10 == 0; --result.scale_)
        result.units_ /= 10;
    return result;
}

qint64 Decimal::ToInt64() const
{
    const Units whole = Rescaled(units_, scale_, 0);
    // A value beyond 64 bits changes in the cast and no longer equals itself.
    if (whole != static_cast<qint64>(whole))
        Overflow();
    return static_cast<qint64>(whole);
}

int Decimal::ToInt() const
{
    const qint64 whole = ToInt64();
    if (whole != static_cast<int>(whole))
        Overflow();
    return static_cast<int>(whole);
}

double Decimal::ToDouble() const
{
    return static_cast<double>(units_) / static_cast<double>(kPowersOfTen[scale_]);
}

QString Decimal::ToString() const
{
    return WithoutTrailingZeros().ToPlainString().replace('.', ',');
}

QString Decimal::ToPlainString() const
{
    // Holds the 39 digits a 128-bit number can have, a point and a sign.
    std::array<char, kMaxDigits + 4> buffer;
    char* const end = buffer.data() + buffer.size();
    char* first = end;
    Units rest = Magnitude(units_);
    // Digits are written backwards from the end of the buffer. The second condition supplies
    // leading zeros: 5 units at scale 2 give "5", "0", then the point and one more "0", which
    // reads "0.05".
    for (int written = 0; rest != 0 || written <= scale_; ++written, rest /= 10) {
        if (written == scale_ && scale_ > 0)
            *--first = '.';
        *--first = static_cast<char>('0' + rest % 10);
    }
    if (units_ < 0)
        *--first = '-';
    return QString::fromLatin1(first, end - first);
}

Decimal operator+(const Decimal& left, const Decimal& right)
{
    // The larger scale loses no digits: 1.5 + 0.25 becomes 150 + 25 units, or 1.75.
    const int scale = std::max(left.scale_, right.scale_);
    Units sum;
    if (__builtin_add_overflow(Rescaled(left.units_, left.scale_, scale), Rescaled(right.units_, right.scale_, scale),
                               &sum))
        Overflow();
    return {sum, scale};
}

Decimal operator*(const Decimal& left, const Decimal& right)
{
    // The server's own quotients come with many trailing zeros, which must not use up the digits.
    const bool isLong = left.scale_ + right.scale_ > Decimal::kMaxScale;
    const Decimal a = isLong ? left.WithoutTrailingZeros() : left;
    const Decimal b = isLong ? right.WithoutTrailingZeros() : right;
    // The exact product has as many places as both factors together; only those beyond 18 are
    // rounded off.
    const int scale = std::min(a.scale_ + b.scale_, Decimal::kMaxScale);
    return {Rescaled(Multiplied(a.units_, b.units_), a.scale_ + b.scale_, scale), scale};
}

Decimal operator/(const Decimal& left, const Decimal& right)
{
    if (right.IsZero())
        throw Error("Dzielenie przez zero.");
    const Decimal divisor = right.WithoutTrailingZeros();
    const int scale = std::max(kQuotientScale, left.scale_);
    // The divisor's scale is added because the division takes it away again. For 1 / 0.5 the
    // dividend is 10^13, and divided by 5 it gives 2 * 10^12 at scale 12, which is 2.
    const Units dividend = Rescaled(left.units_, left.scale_, scale + divisor.scale_);
    return Decimal(RoundedQuotient(dividend, divisor.units_), scale).WithoutTrailingZeros();
}

std::weak_ordering operator<=>(const Decimal& left, const Decimal& right)
{
    if (left.scale_ == right.scale_)
        return left.units_ <=> right.units_;
    // Whole parts and fractions apart, since one common scale might overflow.
    const auto parts = [](const Decimal& number) {
        const Units one = kPowersOfTen[number.scale_];
        // Fractions are compared in units of 10^-18: 1.5 gives (1, 5 * 10^17) and 1.25 gives (1,
        // 25 * 10^16). The remainder keeps the number's sign, so negative numbers order correctly
        // too.
        return std::pair(number.units_ / one, number.units_ % one * kPowersOfTen[Decimal::kMaxScale - number.scale_]);
    };
    return parts(left) <=> parts(right);
}

// Receives the literal as spelled in the source, so no double comes in between. A spelling that
// Parse refuses, such as one with an exponent, throws from value().
Decimal operator""_d(const char* literal)
{
    return Decimal::Parse(std::string_view(literal)).value();
}

QString Decimal::ToShortestString() const
{
    QString text = ToPlainString();
    // Without a point the zeros belong to the whole number, and "10" must not become "1".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}
