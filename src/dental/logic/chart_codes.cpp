/*
 * Translates the textual codes of chart elements, containers, symbols, alignments and placements
 * into enum values, and converts between placement codes and columns of the chart. The simple
 * codes are looked up in arrays whose index is the enum value. Placements go first through two
 * rows of sixteen teeth and then through a table of larger groups, which GetPlacementPosition and
 * GetPlacementKind share; PlacementCode goes the other way and spells out the group codes itself,
 * so the two must agree. An unknown alignment becomes None and an unknown placement an empty
 * result, while the other conversions from a code throw.
 */
#include "dental/logic/chart_codes.h"

#include "platform/values/error.h"

#include <algorithm>
#include <array>

namespace {

// The position of the code in the array is the enum's value, so "M" among the element types gives
// the value 2. The match is exact, with neither trimming nor change of case, and an unknown code
// is appended to the error text.
template <class T, std::size_t N>
T FromCode(const std::array<const char*, N>& codes, const QString& code, const QString& unknown)
{
    for (std::size_t index = 0; index < N; ++index)
        if (code == QLatin1String(codes[index]))
            return static_cast<T>(index);
    throw Error(unknown + code);
}

// The order in these arrays must follow the enums; inserting a code in the middle changes the
// meaning of all that come after it.
constexpr std::array<const char*, 4> kElementTypes{"Z", "K", "M", "F"};
constexpr std::array<const char*, 4> kKontenerTypes{"Z", "M", "F", "B"};
// By the order of the kinds, not of their codes.
constexpr std::array<const char*, 6> kRodzajeUmiejsc{"0", "1", "2", "4", "3", "5"};
constexpr std::array<const char*, 6> kSymbRodzaje{"Z", "P", "W", "M", "F", "S"};
// The empty first entry keeps the place of None, so that the other indices match the enum.
constexpr std::array<const char*, 10> kVAligns{"", "Z", "ZG", "ZS", "ZD", "KG", "KS", "KD", "G", "D"};
constexpr std::array<const char*, 4> kHAligns{"", "L", "C", "P"};

// Index + 1 is the chart's column, the same for both jaws: 18 and 48 stand in column 1, 28 and 38
// in column 16.
constexpr std::array<int, 16> kUpperTeeth{18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28};
constexpr std::array<int, 16> kLowerTeeth{48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38};

struct Group {
    const char* code;
    PlacementPosition position;
    TRodzajUmiejsc kind;
};
// Each position gives the first column, whether it is the upper jaw, and the last column: "04"
// covers columns 6 to 11 above. The whole mouth has columns 0 to 0, so it stands for no column
// range.
constexpr Group kGroups[] = {
    {"10", {1, true, 8}, TRodzajUmiejsc::Quadrant},     {"20", {9, true, 16}, TRodzajUmiejsc::Quadrant},
    {"40", {1, false, 8}, TRodzajUmiejsc::Quadrant},    {"30", {9, false, 16}, TRodzajUmiejsc::Quadrant},
    {"03", {1, true, 5}, TRodzajUmiejsc::Sextant},      {"04", {6, true, 11}, TRodzajUmiejsc::Sextant},
    {"05", {12, true, 16}, TRodzajUmiejsc::Sextant},    {"08", {1, false, 5}, TRodzajUmiejsc::Sextant},
    {"07", {6, false, 11}, TRodzajUmiejsc::Sextant},    {"06", {12, false, 16}, TRodzajUmiejsc::Sextant},
    {"101", {1, true, 4}, TRodzajUmiejsc::GroupOfFour}, {"102", {5, true, 8}, TRodzajUmiejsc::GroupOfFour},
    {"103", {9, true, 12}, TRodzajUmiejsc::GroupOfFour}, {"104", {13, true, 16}, TRodzajUmiejsc::GroupOfFour},
    {"105", {1, false, 4}, TRodzajUmiejsc::GroupOfFour}, {"106", {5, false, 8}, TRodzajUmiejsc::GroupOfFour},
    {"107", {9, false, 12}, TRodzajUmiejsc::GroupOfFour}, {"108", {13, false, 16}, TRodzajUmiejsc::GroupOfFour},
    {"01", {1, true, 16}, TRodzajUmiejsc::Jaw},         {"02", {1, false, 16}, TRodzajUmiejsc::Jaw},
    {"00", {0, false, 0}, TRodzajUmiejsc::WholeMouth},
};

/// The column of a permanent or milk tooth code, 0 for none.
int ToothColumn(int code, bool& upper)
{
    const auto find = [&](const std::array<int, 16>& teeth, bool inUpper) {
        for (int index = 0; index < 16; ++index) {
            const int permanent = teeth[index];
            // Milk teeth exist only in columns 4 to 13 and are numbered 40 above the permanent
            // tooth in the same place: 55 is found at 15, column 4 above, and 75 at 35, column 13
            // below. The upper flag is written only when a tooth is found.
            const bool milkThere = index >= 3 && index <= 12;
            if (code == permanent || (milkThere && code == permanent + 40)) {
                upper = inUpper;
                return index + 1;
            }
        }
        return 0;
    };
    if (const int column = find(kUpperTeeth, true))
        return column;
    return find(kLowerTeeth, false);
}

std::optional<int> ToothCode(const QString& code)
{
    // Two digits do not yet make a tooth: "03" gives 3, which ToothColumn does not find, and the
    // callers then go on to the groups.
    if (code.size() != 2 || !code[0].isDigit() || !code[1].isDigit())
        return std::nullopt;
    return code.toInt();
}

} // namespace

TElementType StrToElementType(const QString& code)
{
    return FromCode<TElementType>(kElementTypes, code, "Nieznana wartość typu TElementType ");
}

TKontenerType StrToKontenerType(const QString& code)
{
    return FromCode<TKontenerType>(kKontenerTypes, code, "Nieznana wartość typu TKontenerType ");
}

QString KontenerTypeToStr(TKontenerType kind)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= static_cast<int>(kKontenerTypes.size()))
        throw Error(QString("nieprawidłowa wartość typu TKontenerType %1").arg(index));
    return kKontenerTypes[index];
}

TRodzajUmiejsc StrToRodzajUmiejsc(const QString& code)
{
    // Not a plain conversion of the number: code "4" stands at index 3 and "3" at index 4.
    return FromCode<TRodzajUmiejsc>(kRodzajeUmiejsc, code, "Nieznana wartość typu TRodzajUmiejsc ");
}

TSymbRodzaj StrToSymbRodzaj(const QString& code)
{
    return FromCode<TSymbRodzaj>(kSymbRodzaje, code, "Nieznana wartość typu TSymbRodzaj ");
}

TAlgorytm IntToAlgorytm(int value)
{
    if (value < 0 || value > 3)
        throw Error(QString("Nieznana wartość typu TAlgorytm %1").arg(value));
    return static_cast<TAlgorytm>(value);
}

TDZVAlign StrToVAlign(const QString& code)
{
    // Starts at 1 to pass over the empty entry; a blank or unknown code ends as None, without an
    // error.
    for (std::size_t index = 1; index < kVAligns.size(); ++index)
        if (code == QLatin1String(kVAligns[index]))
            return static_cast<TDZVAlign>(index);
    return TDZVAlign::None;
}

TDZHAlign StrToHAlign(const QString& code)
{
    for (std::size_t index = 1; index < kHAligns.size(); ++index)
        if (code == QLatin1String(kHAligns[index]))
            return static_cast<TDZHAlign>(index);
    return TDZHAlign::None;
}

// Trims and upper-cases the code, then tries teeth before groups. " 16 " gives column 3 above as
// both first and last; "20" is no tooth and gives columns 9 to 16 above.
std::optional<PlacementPosition> GetPlacementPosition(const QString& code)
{
    const QString trimmed = code.trimmed().toUpper();
    if (const std::optional<int> tooth = ToothCode(trimmed)) {
        bool upper = false;
        if (const int column = ToothColumn(*tooth, upper))
            return PlacementPosition{column, upper, column};
    }
    for (const Group& group : kGroups)
        if (trimmed == QLatin1String(group.code))
            return group.position;
    return std::nullopt;
}

// For callers that cannot go on without a position: the same lookup, but an unknown code throws.
PlacementPosition RequirePlacementPosition(const QString& code)
{
    const std::optional<PlacementPosition> at = GetPlacementPosition(code);
    if (!at)
        throw Error("Nie potrafię określić pozycji dla umiejscowienia elementu!\r\nUmiejscowienie: " + code);
    return *at;
}

// Returns the code with a flag telling whether such a placement exists in that column. Outside
// columns 1 to 16 a tooth gives an empty result, since the tooth arrays cannot be indexed there;
// the other kinds still give a code, with the flag false.
PlacementOfColumn PlacementCode(int column, bool upper, TRodzajUmiejsc kind, bool milk)
{
    const bool inChart = column >= 1 && column <= 16;
    switch (kind) {
    case TRodzajUmiejsc::Tooth: {
        if (!inChart)
            return {};
        const int permanent = (upper ? kUpperTeeth : kLowerTeeth)[column - 1];
        // Column 4 above gives "55" for a milk tooth; column 3 gives "56" with the flag false, as
        // no milk tooth stands there.
        return {QString::number(milk ? permanent + 40 : permanent), !milk || (column >= 4 && column <= 13)};
    }
    case TRodzajUmiejsc::Quadrant:
        return {column <= 8 ? (upper ? "10" : "40") : (upper ? "20" : "30"), inChart};
    case TRodzajUmiejsc::Sextant:
        return {column <= 5 ? (upper ? "03" : "08") : column <= 11 ? (upper ? "04" : "07") : (upper ? "05" : "06"),
                inChart};
    case TRodzajUmiejsc::GroupOfFour:
        // Four columns a group: column 6 above gives 5 / 4 = 1 and so "102", column 13 below 12 /
        // 4 = 3 and so "108". The clamp keeps columns outside the chart within the four codes of
        // the jaw.
        return {QString::number((upper ? 101 : 105) + std::clamp((column - 1) / 4, 0, 3)), inChart};
    case TRodzajUmiejsc::Jaw:
        return {upper ? "01" : "02", inChart};
    case TRodzajUmiejsc::WholeMouth:
        return {"00", inChart};
    }
    return {};
}

std::optional<TRodzajUmiejsc> GetPlacementKind(const QString& code)
{
    const QString trimmed = code.trimmed().toUpper();
    if (const std::optional<int> tooth = ToothCode(trimmed)) {
        bool upper = false;
        if (ToothColumn(*tooth, upper))
            return TRodzajUmiejsc::Tooth;
    }
    for (const Group& group : kGroups)
        if (group.kind != TRodzajUmiejsc::GroupOfFour && trimmed == QLatin1String(group.code))
            return group.kind;
    return std::nullopt;
}

// True for 51 to 55, 61 to 65, 71 to 75 and 81 to 85. The code is compared as it comes, so one
// with spaces around it does not match, unlike in the lookups above. The list is built once, at
// the first call.
bool IsMilkPlacement(const QString& code)
{
    static const QStringList milk = [] {
        QStringList codes;
        for (const int quadrant : {5, 6, 7, 8})
            for (int tooth = 1; tooth <= 5; ++tooth)
                codes << QString::number(quadrant * 10 + tooth);
        return codes;
    }();
    return milk.contains(code);
}
