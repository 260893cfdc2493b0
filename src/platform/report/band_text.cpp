// The texts of a band.
#include "platform/report/band.h"
#include "platform/report/fonts.h"

#include <cmath>

namespace report {
namespace {

/// Forms give a label's width to a tenth of a millimetre, and a substitute font differs by about this much.
constexpr double kWidthTolerance = 0.5;
constexpr double kLabelGapInBlanks = 1.3;
constexpr double kSignatureCaptionPoints = 6;

/// A line counts as inside when its letters are, though its descenders may hang out.
qsizetype LinesThatFit(double depth, const Font& font)
{
    return std::max<qsizetype>(1, qsizetype((depth - Ascent(font)) / LineHeight(font) + 1 + 1e-6));
}

double WidestLine(const QStringList& lines, const Font& font)
{
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, TextWidth(line, font));
    return widest;
}

/// Turns a box laid out along and across the text into one on the paper.
Rect OnPaper(const Rect& box, const Rect& place, double length, bool turned)
{
    if (turned)
        return {place.x + box.y, place.y + length - box.Right(), box.height, box.width};
    return {place.x + box.x, place.y + box.y, box.width, box.height};
}

} // namespace

Band& Band::Text(At at, const Value& value, const Style& style)
{
    Style full = font_ | style;
    const QStringList lines = SplitLines(value.text);
    if (full.shrinks) {
        const report::Font font = FontOf(full);
        full.size = font.size * std::min(1.0, LineLength(at, full) / std::max(WidestLine(lines, font), 1e-6));
    }
    AddLines(at, lines, full);
    return *this;
}

Band& Band::Wrapped(At at, const Value& value, const Style& style)
{
    const Style full = font_ | style;
    AddLines(at, WrapLines(value.text, FontOf(full), LineLength(at, full)), full);
    return *this;
}

Band& Band::Wrapped(const Value& value, const Style& style)
{
    return Wrapped({lastPlace_.x, std::max(Bottom(), 0.0), lastPlace_.width}, value, style);
}

Band& Band::Then(const Value& value, const Style& style)
{
    const At column = lastPlace_;
    Text({Right(), lastLine_.y - origin_.y}, value, style | kLeft);
    lastPlace_ = column;
    return *this;
}

Band& Band::Labelled(At at, const QString& label, const Value& value, const Style& style)
{
    const Style full = font_ | style | kLeft;
    Text({at.x, at.y}, label, full | labels_);
    const double indent = Right() - at.x + kLabelGapInBlanks * WidthOf(" ", full);
    AddLines(at, WrapLines(value.text, FontOf(full), Place(at).width, indent), full, indent);
    return *this;
}

Band& Band::Labelled(At at, const QString& label, double valueX, const Value& value, const Style& style)
{
    Text({at.x, at.y}, label, style | labels_ | kLeft);
    return Wrapped({valueX, at.y, at.x + Place(at).width - valueX, at.height}, value, style);
}

Band& Band::Heading(At at, const QString& heading, const Style& style)
{
    return Wrapped(at, heading, labels_ | style);
}

Band& Band::Heading(const QString& heading, const Style& style)
{
    return Heading({lastPlace_.x, std::max(Bottom(), 0.0) + LineHeight(), lastPlace_.width}, heading, style);
}

Band& Band::PageNumber(At at, const QString& pattern, const Style& style)
{
    const Rect place = Place(at);
    numberings_.push_back({{place.x, place.y, place.width}, pattern, font_ | style});
    bottom_ = std::max(bottom_, place.y + LineHeight(style));
    return *this;
}

Band& Band::Boxed(At at, const Value& value, const TQRDBTextExt& cells, const Style& style)
{
    const Style full = font_ | style;
    const Rect place = Place(at);
    // A character belongs in its printed box, so the boxes follow each other at their own width.
    const double pitch = cells.boxWidth;
    const int count = int(std::ceil(place.width / cells.boxWidth - 1e-6));
    const double height = at.height > 0 ? at.height : cells.boxHeight;
    const Pen pen{.width = kPixel, .colour = full.colour.value_or(kBlack)};

    QString text = value.text.left(count);
    for (int cell = 0; cell < count; ++cell) {
        if (cell >= cells.mask.size() || cells.mask[cell] == u'_')
            Box({at.x + kPixel / 2 + cell * pitch, at.y + kPixel / 2, pitch, height - kPixel}, cells.sides, pen);
        else if (cell < text.size())
            text[cell] = cells.mask[cell];
    }

    const double lineHeight = LineHeight(full);
    const Rect box{place.x + kPixel / 2, place.y + (cells.boxHeight - lineHeight) / 2, text.size() * pitch, lineHeight};
    AddTextLine(box, {.text = text, .font = FontOf(full), .pitch = pitch}, full);
    return *this;
}

Band& Band::CheckBox(At at, bool ticked, const QString& caption, const Style& style)
{
    const double side = at.width > 0 ? at.width : LineHeight(style);
    const At square{at.x, at.y, side, at.height > 0 ? at.height : side};
    Box(square);
    if (ticked)
        Text(square, "X", Arial(std::min(side, square.height) / kPoint * 0.9) | kBold | kCentre | kMiddle);
    const double captionTop = at.y + (square.height - LineHeight(style)) / 2;
    return Text({at.x + side + 1.5, captionTop}, caption, style);
}

Band& Band::Signature(At at, const QString& caption, const Pen& pen)
{
    return Rule(at, pen).Wrapped({at.x, at.y + 0.3, at.width}, caption,
                                 Size(kSignatureCaptionPoints) | kPlain | kCentre);
}

double Band::WidthOf(const QString& text, const Style& style) const
{
    return WidestLine(SplitLines(text), FontOf(font_ | style));
}

Style Band::SizeToKeepWords(const QString& text, double width) const
{
    constexpr double kSmallestPoints = 5;
    const report::Font font = FontOf(font_);
    const double widest = WidestLine(text.simplified().split(u' '), font);
    return Size(widest > width ? std::max(kSmallestPoints, font.size * width / widest) : font.size);
}

double Band::LineHeight(const Style& style) const
{
    return report::LineHeight(FontOf(font_ | style));
}

double Band::LineLength(At at, const Style& style) const
{
    if (!style.turned)
        return Place(at).width;
    return at.height > 0 ? at.height : height_ - Place(at).y;
}

void Band::AddLines(At at, QStringList lines, const Style& style, double indent)
{
    const report::Font font = FontOf(style);
    const double lineHeight = report::LineHeight(font);
    const Rect place = Place(at);
    const double length = LineLength(at, style);
    const bool limitedLength = (style.turned ? at.height : at.width) > 0;
    const double depth = style.turned ? at.width : at.height;

    const bool linesLost = depth > 0 && lines.size() > LinesThatFit(depth, font);
    if (linesLost)
        lines.resize(LinesThatFit(depth, font));
    const double spare = depth > 0 ? depth - lines.size() * lineHeight : 0;
    const double top = spare * int(style.verticalAlign.value_or(VerticalAlign::Top)) / 2;

    lastPlace_ = at;
    if (indent == 0)
        lastLine_ = {place.x, place.y, 0, 0};
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const double start = index == 0 ? indent : 0;
        TextLine line{.text = lines[index], .font = font, .turned = style.turned};
        line.cut = linesLost && index == lines.size() - 1;
        double width = TextWidth(line.text, font);
        if (limitedLength && start + width > length + kWidthTolerance) {
            const qsizetype fitting = FittingLength(line.text, font, length - start);
            line.cut |= !QStringView(line.text).sliced(fitting).trimmed().isEmpty();
            line.text.truncate(fitting);
            width = TextWidth(line.text, font);
        }
        const double x = start + (length - start - width) * int(style.align.value_or(Align::Left)) / 2;
        const Rect box{x, top + index * lineHeight, width, lineHeight};
        AddTextLine(OnPaper(box, place, length, style.turned), std::move(line), style);
    }

    if (at.height > 0)
        bottom_ = std::max(bottom_, height_ > 0 ? std::min(place.Bottom(), height_) : place.Bottom());
    else if (!style.turned && !lines.isEmpty())
        bottom_ = std::max(bottom_, lastLine_.Bottom());
}

void Band::AddTextLine(const Rect& box, TextLine line, const Style& style)
{
    lastLine_ = box;
    if (line.text.isEmpty() && !line.cut)
        return;
    line.colour = style.colour.value_or(kBlack);
    const double em = line.font.size * kPoint;
    const double baseline = Ascent(line.font);
    const Shape stroke{Shape::Kind::Line, {.width = em / 14, .colour = line.colour}};
    const auto strike = [&](double depth) {
        items_.push_back(
            {style.turned ? Rect{box.x + depth, box.y, 0, box.height} : Rect{box.x, box.y + depth, box.width, 0},
             stroke});
    };
    items_.push_back({box, std::move(line)});
    if (style.underlined)
        strike(baseline + em * 0.12);
    if (style.struckOut)
        strike(baseline - em * 0.3);
}

} // namespace report
