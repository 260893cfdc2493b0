/*
 * Converts colours between QColor, blue-green-red numbers and names. Reading and writing share one
 * table of names and fall back on the number functions for the "$" form.
 */
#include "platform/ui/colors.h"

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// These values are red-green-blue, unlike the "$" numbers. Order matters where values repeat:
// white is written as "clWhite", not "clWindow".
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x800000},     {"clGreen", 0x008000}, {"clOlive", 0x808000},
    {"clNavy", 0x000080},       {"clPurple", 0x800080},     {"clTeal", 0x008080},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0xFF0000},        {"clLime", 0x00FF00},  {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},       {"clFuchsia", 0xFF00FF},    {"clAqua", 0x00FFFF},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0},    {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
    {"clWindow", 0xFFFFFF},     {"clWindowText", 0x000000},
};

} // namespace

QColor ColorFromBgr(int bgr)
{
    // Red is in the lowest byte: 0xF0CAA6 gives red A6, green CA, blue F0. Bits above the third
    // byte are dropped.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int ColorToBgr(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

QColor ColorFromName(const QString& name)
{
    for (const NamedColor& named : kNamedColors) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return QColor(named.rgb);
    }
    if (!name.startsWith('$'))
        return QColor::fromString(name);
    bool ok = false;
    const int bgr = name.mid(1).toInt(&ok, 16);
    // A number that is not hexadecimal or exceeds an int, such as "$FF000005", gives an invalid
    // colour.
    return ok ? ColorFromBgr(bgr) : QColor();
}

QString ColorToName(const QColor& color)
{
    for (const NamedColor& named : kNamedColors) {
        // Passing the table value through QColor makes it opaque, as rgb() does with the other
        // side; the bare value has zero alpha and would never match.
        if (QColor(named.rgb).rgb() == color.rgb())
            return named.name;
    }
    return '$' + QString::number(ColorToBgr(color), 16).toUpper().rightJustified(8, '0');
}
