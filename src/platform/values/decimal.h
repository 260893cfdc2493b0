// Exact decimal numbers for money, weights and quantities: `12.50_d * 3`.
#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <optional>
#include <string_view>

/// Up to 38 digits, at most 18 of them after the point. Rounding is commercial: halves go away from zero.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    template <std::integral Integer>
    constexpr Decimal(Integer value) : units_(value)
    {
    }

    /// `FromUnits(1250, 2)` is 12.50.
    static Decimal FromUnits(qint64 units, int scale);
    /// The number that `value` shows with 15 significant digits.
    static Decimal FromDouble(double value);
    /// Takes a point or a comma, and blanks between the groups of digits.
    static std::optional<Decimal> Parse(QStringView text);
    static std::optional<Decimal> Parse(std::string_view text);

    /// The digits after the point, trailing zeros included.
    int Scale() const { return scale_; }
    bool IsZero() const { return units_ == 0; }
    bool IsNegative() const { return units_ < 0; }
    bool IsInteger() const { return Truncated() == *this; }

    /// With exactly `places` digits after the point.
    Decimal Rounded(int places = 0) const;
    Decimal Truncated(int places = 0) const;
    Decimal Abs() const { return IsNegative() ? -*this : *this; }

    /// Rounds to a whole number.
    qint64 ToInt64() const;
    int ToInt() const;
    double ToDouble() const;
    /// As a person writes it, "12,5". See format.h for patterns and money.
    QString ToString() const;
    /// As SQL and XML want it, "12.50": a point and all the digits of the scale.
    QString ToPlainString() const;
    /// With a point and without trailing zeros, "3.6" rather than "3.6000", "10" rather than "10.00".
    QString ToShortestString() const;

    Decimal operator-() const { return {-units_, scale_}; }
    friend Decimal operator+(const Decimal& left, const Decimal& right);
    friend Decimal operator-(const Decimal& left, const Decimal& right) { return left + -right; }
    friend Decimal operator*(const Decimal& left, const Decimal& right);
    /// Exact where 12 digits after the point suffice. Division by zero raises.
    friend Decimal operator/(const Decimal& left, const Decimal& right);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    friend std::weak_ordering operator<=>(const Decimal& left, const Decimal& right);
    friend bool operator==(const Decimal& left, const Decimal& right) { return (left <=> right) == 0; }

private:
    constexpr Decimal(__int128 units, int scale) : units_(units), scale_(scale) {}
    Decimal WithoutTrailingZeros() const;

    __int128 units_ = 0;
    int scale_ = 0;
};

Decimal operator""_d(const char* literal);
