#include "platform/report/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QtEndian>

#include <array>
#include <mutex>
#include <unordered_map>

namespace report {
namespace {

/// The package that has Tahoma keeps it outside the system's font path.
constexpr auto kTahomaFolder = "/usr/share/wine/fonts/";

/// Only the regular weight of this Tahoma asks for its tight typographic line, which would stand it 0.8 mm above the
/// bold one. Without that request both have the line for which the official forms are measured.
QByteArray WithFullLineHeight(QByteArray font)
{
    constexpr int kOffsetInTableEntry = 8;
    constexpr int kSelectionFlagsLowByte = 63;
    constexpr char kUseTypographicMetrics = char(0x80);
    const qsizetype entry = font.indexOf("OS/2");
    if (entry >= 0) {
        const qsizetype table = qFromBigEndian<quint32>(font.constData() + entry + kOffsetInTableEntry);
        if (table + kSelectionFlagsLowByte < font.size())
            font[table + kSelectionFlagsLowByte] &= ~kUseTypographicMetrics;
    }
    return font;
}

void LoadTahoma()
{
    for (const char* name : {"tahoma.ttf", "tahomabd.ttf"}) {
        QFile file(QString(kTahomaFolder) + name);
        if (file.open(QIODevice::ReadOnly))
            QFontDatabase::addApplicationFontFromData(WithFullLineHeight(file.readAll()));
    }
}

/// One face in one weight and slant. Kerning is off, so a line is as wide as the sum of its characters.
class Typeface {
public:
    explicit Typeface(const Font& font) : font_(Load(font)), metrics_(font_) { common_.fill(-1); }

    const QFont& QtFont() const { return font_; }
    double Ascent() const { return metrics_.ascent(); }
    double Height() const { return metrics_.ascent() + metrics_.descent(); }

    double Advance(QChar character)
    {
        const char16_t code = character.unicode();
        double& known = code < common_.size() ? common_[code] : rare_.try_emplace(code, -1).first->second;
        if (known < 0)
            known = metrics_.horizontalAdvance(QString(character));
        return known;
    }

private:
    static QFont Load(const Font& wanted)
    {
        static std::once_flag loaded;
        std::call_once(loaded, LoadTahoma);
        QFont font;
        font.setFamilies(FamilyNames(wanted.face));
        font.setPixelSize(kReferencePixels);
        font.setBold(wanted.bold);
        font.setItalic(wanted.italic);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
        return font;
    }

    QFont font_;
    QFontMetricsF metrics_;
    std::array<double, 0x180> common_; // up to the last Polish letter
    std::unordered_map<char16_t, double> rare_;
};

Typeface& TypefaceOf(const Font& font)
{
    // Never freed: a font must not be destroyed after the application object.
    static std::array<Typeface*, 16> typefaces{};
    Typeface*& typeface = typefaces[int(font.face) * 4 + font.bold * 2 + font.italic];
    if (!typeface)
        typeface = new Typeface(font);
    return *typeface;
}

double MillimetresPerPixel(const Font& font)
{
    return font.size * kPoint / kReferencePixels;
}

/// Where the line that starts `rest` ends; 0 when its first word should go whole to the next, wider line.
qsizetype BreakPosition(QStringView rest, const Font& font, double width, bool indented)
{
    const qsizetype fitting = FittingLength(rest, font, width);
    if (fitting == rest.size())
        return fitting;
    for (qsizetype end = fitting; end > 0; --end) {
        const bool afterHyphen = end > 1 && rest[end - 1] == u'-' && rest[end - 2].isLetter();
        if (rest[end] == u' ' || afterHyphen)
            return end;
    }
    return indented ? 0 : std::max<qsizetype>(fitting, 1);
}

} // namespace

Font FontOf(const Style& style)
{
    const Font standard;
    return {style.face.value_or(standard.face), style.size.value_or(standard.size), style.bold.value_or(false),
            style.italic.value_or(false)};
}

const QFont& ReferenceFont(const Font& font)
{
    return TypefaceOf(font).QtFont();
}

bool HasThinStrokes(const Font& font)
{
    static const bool freeTahoma = QFile::exists(QString(kTahomaFolder) + "tahomabd.ttf");
    return freeTahoma && font.face == Face::Tahoma && font.bold;
}

QStringList FamilyNames(Face face)
{
    switch (face) {
    case Face::Arial: return {"Arial", "Liberation Sans"};
    case Face::Times: return {"Times New Roman", "Liberation Serif"};
    case Face::Courier: return {"Courier New", "Liberation Mono"};
    case Face::Tahoma: break;
    }
    return {"Tahoma", "Liberation Sans"};
}

double TextWidth(QStringView line, const Font& font)
{
    Typeface& typeface = TypefaceOf(font);
    double pixels = 0;
    for (const QChar character : line)
        pixels += typeface.Advance(character);
    return pixels * MillimetresPerPixel(font);
}

double LineHeight(const Font& font)
{
    return TypefaceOf(font).Height() * MillimetresPerPixel(font);
}

double Ascent(const Font& font)
{
    return TypefaceOf(font).Ascent() * MillimetresPerPixel(font);
}

qsizetype FittingLength(QStringView line, const Font& font, double width)
{
    Typeface& typeface = TypefaceOf(font);
    double room = width / MillimetresPerPixel(font) + 1e-6;
    qsizetype length = 0;
    while (length < line.size() && (room -= typeface.Advance(line[length])) >= 0)
        ++length;
    return length;
}

QStringList SplitLines(const QString& text)
{
    const auto isBreak = [&](qsizetype at) { return at < text.size() && (text[at] == u'\r' || text[at] == u'\n'); };
    QStringList lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && !isBreak(end))
            ++end;
        lines << text.mid(start, end - start).replace(u'\t', QLatin1String("    "));
        start = end + (isBreak(end + 1) && text[end + 1] != text[end] ? 2 : 1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList WrapLines(const QString& text, const Font& font, double width, double indent)
{
    QStringList lines;
    for (const QString& paragraph : SplitLines(text)) {
        QStringView rest = paragraph;
        do {
            const bool indented = lines.isEmpty() && indent > 0;
            qsizetype end = BreakPosition(rest, font, indented ? width - indent : width, indented);
            lines << (end == paragraph.size() ? paragraph : rest.first(end).toString());
            while (end < rest.size() && rest[end] == u' ')
                ++end;
            rest = rest.sliced(end);
        } while (!rest.isEmpty());
    }
    return lines;
}

} // namespace report
