/*
 * Draws recorded items with a painter that works in millimetres. `PaintPage` takes the items in
 * order, so later ones cover earlier ones, and the type of each item's content selects the `Paint`
 * overload. `PageImage` prepares such a painter over a white bitmap.
 */
#include "platform/report/paint.h"

#include "platform/report/fonts.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace report {
namespace {

QRectF ToQt(const Rect& box)
{
    return {box.x, box.y, box.width, box.height};
}

QPen ToQt(const Pen& pen)
{
    QPen result(QColor::fromRgb(pen.colour), pen.width);
    if (pen.dash != Dash::Solid) {
        // Qt's default square cap would lengthen every dash by half the pen's width at both ends
        // and eat into the gaps.
        result.setCapStyle(Qt::FlatCap);
        const double stroke = pen.dash == Dash::Dashed ? 1.5 : 0.3;
        // Qt counts dashes in pen widths, hence the division: a dashed pen 0.2 wide gets 7.5 and
        // 3, which are 1.5 mm and 0.6 mm.
        result.setDashPattern({stroke / pen.width, 0.6 / pen.width});
    }
    return result;
}

void DrawText(QPainter& painter, double x, const QString& text, const Font& font)
{
    // In the units of the reference font, 0.05 * 256 = 12.8, so the stroke grows with the text.
    constexpr double kBoldStroke = 0.05 * kReferencePixels;
    painter.drawText(QPointF(x, 0), text);
    if (HasThinStrokes(font)) {
        QPainterPath outline;
        outline.addText(x, 0, painter.font(), text);
        painter.strokePath(outline,
                           QPen(painter.pen().color(), kBoldStroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
}

void Paint(QPainter& painter, const Rect& box, const TextLine& line)
{
    const QTransform paper = painter.transform();
    // Turned text starts at the bottom left corner; after the rotation its x axis runs up the
    // page.
    painter.translate(box.x, line.turned ? box.Bottom() : box.y);
    if (line.turned)
        painter.rotate(-90);
    // At 8 points the letters are 2.82 mm high, so one unit of the reference font is about 0.011
    // mm.
    const double scale = line.font.size * kPoint / kReferencePixels;
    // Text is drawn on its baseline, which lies one ascent below the box's top. The ascent is in
    // millimetres and so must be applied before the scaling.
    painter.translate(0, Ascent(line.font));
    painter.scale(scale, scale);
    painter.setFont(ReferenceFont(line.font));
    painter.setPen(QColor::fromRgb(line.colour));
    if (line.pitch > 0) {
        for (qsizetype cell = 0; cell < line.text.size(); ++cell) {
            const QString character = line.text[cell];
            // With a pitch of 5, a character 2 mm wide in the third cell starts at 2.5 * 5 - 1 =
            // 11.5 mm.
            const double x = (cell + 0.5) * line.pitch - TextWidth(character, line.font) / 2;
            DrawText(painter, x / scale, character, line.font);
        }
    } else {
        DrawText(painter, 0, line.text, line.font);
    }
    // Without this the next item would be placed in this text's scaled coordinates.
    painter.setTransform(paper);
}

void Paint(QPainter& painter, const Rect& box, const Shape& shape)
{
    painter.setPen(ToQt(shape.pen));
    switch (shape.kind) {
    case Shape::Kind::Line: return painter.drawLine(QLineF(box.x, box.y, box.Right(), box.Bottom()));
    case Shape::Kind::Fill: return painter.fillRect(ToQt(box), QColor::fromRgb(shape.pen.colour));
    case Shape::Kind::Ellipse: return painter.drawEllipse(ToQt(box));
    }
}

void Paint(QPainter& painter, const Rect& box, const Symbol& symbol)
{
    // As one path, so that no seam shows between the rows of a QR code.
    QPainterPath path;
    // With Qt's default odd-even rule, places where bars overlap would stay white.
    path.setFillRule(Qt::WindingFill);
    for (const Rect& bar : symbol.Bars(box))
        path.addRect(ToQt(bar));
    painter.fillPath(path, Qt::black);
}

void Paint(QPainter& painter, const Rect& box, const Image& image)
{
    painter.drawImage(ToQt(box), *image.pixels);
}

} // namespace

void PaintPage(QPainter& painter, const Page& page)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Ellipses are drawn as outlines only, so what lies beneath them stays visible.
    painter.setBrush(Qt::NoBrush);
    for (const Item& item : page)
        std::visit([&](const auto& content) { Paint(painter, item.box, content); }, item.content);
    painter.restore();
}

QImage PageImage(const Printout& printout, int pageIndex, int dotsPerInch)
{
    // At 300 dpi this is 11.81 pixels to a millimetre, and A4 becomes 2480 by 3508 pixels.
    const double scale = dotsPerInch / 25.4;
    QImage image(qRound(printout.paper.width * scale), qRound(printout.paper.height * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintPage(painter, printout.pages.at(pageIndex));
    return image;
}

} // namespace report
