// A set of the values of an enum: `Op::Refresh | Op::Edit`. Value n of the enum is bit n of the set.
#pragma once

#include <cstdint>
#include <initializer_list>

// The set is one 64-bit mask, so an enumerator must lie between 0 and 63: a shift outside that
// range is undefined. The operators return new sets, and the assigning forms are built on them.
template <class Enum>
class Flags {
public:
    constexpr Flags() = default;
    // Left implicit so that a single value can stand wherever a set is expected, as in Has and
    // Set.
    constexpr Flags(Enum value) : bits_(std::uint64_t{1} << static_cast<int>(value)) {}
    constexpr Flags(std::initializer_list<Enum> values)
    {
        for (Enum value : values)
            *this |= value;
    }

    // Takes the mask as it is: bits without an enumerator are kept and count in IsEmpty and in
    // comparisons.
    static constexpr Flags FromBits(std::uint64_t bits)
    {
        Flags flags;
        flags.bits_ = bits;
        return flags;
    }

    constexpr std::uint64_t Bits() const { return bits_; }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr bool Has(Enum value) const { return HasAny(value); }
    // One shared value is enough, and an empty set on either side gives false.
    constexpr bool HasAny(Flags other) const { return (bits_ & other.bits_) != 0; }
    constexpr void Set(Enum value, bool on = true) { *this = on ? *this | value : *this - value; }

    constexpr Flags operator|(Flags other) const { return FromBits(bits_ | other.bits_); }
    constexpr Flags operator&(Flags other) const { return FromBits(bits_ & other.bits_); }
    // Values that are not in the set are ignored: bits 1010 less 0110 leave 1000.
    constexpr Flags operator-(Flags other) const { return FromBits(bits_ & ~other.bits_); }
    constexpr Flags& operator|=(Flags other) { return *this = *this | other; }
    constexpr Flags& operator-=(Flags other) { return *this = *this - other; }
    constexpr bool operator==(const Flags&) const = default;

private:
    std::uint64_t bits_ = 0;
};

/// Lets two values of `Enum` be joined by `|`.
#define TAVREL_FLAGS(Enum)                                                                                             \
    constexpr Flags<Enum> operator|(Enum left, Enum right)                                                             \
    {                                                                                                                  \
        return Flags<Enum>{left, right};                                                                               \
    }
