// Each page is an inline SVG picture in millimetres, whose text can be searched and copied.
#include "platform/report/export.h"
#include "platform/report/fonts.h"

#include <QBuffer>
#include <QImage>

namespace report {
namespace {

QString Mm(double length)
{
    return QString::number(length, 'f', 2);
}

QString Hex(Colour colour)
{
    return QString("#%1").arg(colour, 6, 16, QChar(u'0'));
}

QString Bounds(const Rect& box)
{
    return QString(R"(x="%1" y="%2" width="%3" height="%4")").arg(Mm(box.x), Mm(box.y), Mm(box.width), Mm(box.height));
}

QString Markup(const Rect& box, const TextLine& line)
{
    QStringList starts{"0"};
    if (line.pitch > 0) {
        starts.clear();
        for (qsizetype cell = 0; cell < line.text.size(); ++cell)
            starts << Mm((cell + 0.5) * line.pitch - TextWidth(line.text.mid(cell, 1), line.font) / 2);
    }
    const QString transform =
        QString("translate(%1 %2)%3")
            .arg(Mm(box.x), Mm(line.turned ? box.Bottom() : box.y), line.turned ? " rotate(-90)" : "");
    const QString font = QString("%1%2%3px '%4'")
                             .arg(line.font.italic ? "italic " : "", line.font.bold ? "bold " : "",
                                  Mm(line.font.size * kPoint), FamilyNames(line.font.face).join("','"));
    return QString(R"(<text transform="%1" x="%2" y="%3" fill="%4" style="font:%5">%6</text>)")
        .arg(transform, starts.join(u' '), Mm(Ascent(line.font)), Hex(line.colour), font, line.text.toHtmlEscaped());
}

QString Markup(const Rect& box, const Shape& shape)
{
    if (shape.kind == Shape::Kind::Fill)
        return QString(R"(<rect %1 fill="%2"/>)").arg(Bounds(box), Hex(shape.pen.colour));

    const char* const dashes[] = {"none", "1.5 0.6", "0.3 0.6"};
    const QString stroke = QString(R"(fill="none" stroke="%1" stroke-width="%2" stroke-dasharray="%3")")
                               .arg(Hex(shape.pen.colour), Mm(shape.pen.width), dashes[int(shape.pen.dash)]);
    if (shape.kind == Shape::Kind::Ellipse)
        return QString(R"(<rect %1 rx="%2" ry="%3" %4/>)").arg(Bounds(box), Mm(box.width), Mm(box.height), stroke);
    return QString(R"(<path d="M%1 %2l%3 %4" %5/>)").arg(Mm(box.x), Mm(box.y), Mm(box.width), Mm(box.height), stroke);
}

QString Markup(const Rect& box, const Symbol& symbol)
{
    QString bars;
    for (const Rect& bar : symbol.Bars(box))
        bars += QString("<rect %1/>").arg(Bounds(bar));
    return R"(<g shape-rendering="crispEdges">)" + bars + "</g>";
}

QString Markup(const Rect& box, const Image& image)
{
    QBuffer png;
    image.pixels->save(&png, "PNG");
    return QString(R"(<image %1 href="data:image/png;base64,%2"/>)").arg(Bounds(box), png.data().toBase64());
}

} // namespace

QString ToHtml(const Printout& printout)
{
    QString html = "<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\"><title>" +
                   printout.title.toHtmlEscaped() +
                   "</title>\n<style>svg{display:block;margin:auto;break-after:page}text{white-space:pre}</style>"
                   "</head><body>\n";
    for (const Page& page : printout.pages) {
        html += QString("<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n")
                    .arg(Mm(printout.paper.width), Mm(printout.paper.height));
        for (const Item& item : page)
            html += std::visit([&](const auto& content) { return Markup(item.box, content); }, item.content) + u'\n';
        html += "</svg>\n";
    }
    return html + "</body></html>\n";
}

} // namespace report
