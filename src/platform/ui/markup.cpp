/*
 * Translates the small tag markup into HTML for Qt's rich text, and from there into plain text.
 * MarkupToHtml walks through the matches of one tag pattern: the text between two matches is
 * escaped by TextToHtml, and each match is rebuilt by OpeningTag or ClosingTag from its name and
 * parsed attributes instead of being copied. Whatever the pattern does not match is therefore
 * shown as text. The patterns are compiled once and kept in static variables.
 */
#include "platform/ui/markup.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include "platform/ui/colors.h"

namespace {

using Attributes = QHash<QString, QString>;

// Names are stored in lower case, which is how the tag functions look them up; of a repeated
// attribute the last value wins.
Attributes ParseAttributes(const QString& text)
{
    // The branch reset gives all three ways of quoting the same group number, so captured(2) is
    // the bare value for size=12, size='12' and size="12" alike.
    static const QRegularExpression attribute(R"re((\w+)\s*=\s*(?|"([^"]*)"|'([^']*)'|([^\s"']+)))re");
    Attributes attributes;
    for (const QRegularExpressionMatch& match : attribute.globalMatch(text))
        attributes.insert(match.captured(1).toLower(), match.captured(2));
    return attributes;
}

/// Escapes what is not already an entity, and turns line ends into breaks.
QString TextToHtml(QString text)
{
    static const QRegularExpression bareAmpersand(R"(&(?!#?\w+;))");
    // The pairs come before the single characters, so that CR LF makes one break and not two.
    static const QRegularExpression lineEnd("\r\n|\n\r|\r|\n");
    text.replace(bareAmpersand, "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return text.replace(lineEnd, "<br>");
}

// The colour is written in the form that QColor gives it, so the typed name itself does not reach
// the style; an invalid colour adds nothing.
QString ColorStyle(const QString& property, const QString& colorName)
{
    const QColor color = ColorFromName(colorName);
    return color.isValid() ? property + ':' + color.name() + ';' : QString();
}

QString FontTag(const Attributes& attributes)
{
    // The face goes into a quoted style unescaped, so only word characters and spaces are let
    // through.
    static const QRegularExpression plainName(R"(^[\w ]+$)");
    QString style = ColorStyle("color", attributes["color"]) + ColorStyle("background-color", attributes["bgcolor"]);
    if (const int points = attributes["size"].toInt(); points > 0)
        style += QString("font-size:%1pt;").arg(points);
    if (plainName.match(attributes["face"]).hasMatch())
        style += "font-family:'" + attributes["face"] + "';";
    return "<span style=\"" + style + "\">";
}

QString ParagraphTag(const Attributes& attributes)
{
    const QString align = attributes["align"].toLower();
    // Other values, "left" among them, leave the default alignment.
    const QString alignment = align == "center" || align == "right" ? " align=\"" + align + '"' : QString();
    return "<div" + alignment + " style=\"" + ColorStyle("background-color", attributes["bgcolor"]) + "\">";
}

QString PictureTag(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QBuffer png;
    picture.save(&png, "PNG");
    return "<img style=\"vertical-align:middle\" src=\"data:image/png;base64," + png.data().toBase64() + "\">";
}

QString OpeningTag(const QString& name, const Attributes& attributes, const MarkupPictures& pictures)
{
    if (name == "font")
        return FontTag(attributes);
    if (name == "p")
        return ParagraphTag(attributes);
    if (name == "a")
        return "<a href=\"" + TextToHtml(attributes["href"]) + "\">";
    if (name == "ind")
        return attributes["x"].toInt() > 0 ? "    " : "";
    if (name == "img")
        return pictures ? PictureTag(pictures(attributes["src"])) : QString();
    return '<' + name + '>';
}

// FONT and P are opened as span and div, so they have to be closed as such.
QString ClosingTag(const QString& name)
{
    return name == "font" ? "</span>" : name == "p" ? "</div>" : "</" + name + '>';
}

} // namespace

// Escapes ampersands even in front of an entity: a text reading &amp; becomes &amp;amp;, which
// TextToHtml leaves alone, and so it shows as typed.
QString EscapeMarkup(const QString& text)
{
    return text.toHtmlEscaped();
}

QString MarkupToHtml(const QString& markup, const MarkupPictures& pictures)
{
    // A paragraph ends its line by itself, so a line end behind one belongs to the tag.
    static const QRegularExpression tag(
        R"re(<(/?)(b|i|u|s|sub|sup|br|hr|ul|li|p|a|font|ind|img)((?:\s+\w+\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'<>]+))*))re"
        R"re(\s*/?>(?:(?<=</p>)(?:\r\n|\r|\n))?)re",
        QRegularExpression::CaseInsensitiveOption);

    QString html;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : tag.globalMatch(markup)) {
        html += TextToHtml(markup.mid(done, match.capturedStart() - done));
        const QString name = match.captured(2).toLower();
        html += match.capturedLength(1) > 0 ? ClosingTag(name)
                                            : OpeningTag(name, ParseAttributes(match.captured(3)), pictures);
        done = match.capturedEnd();
    }
    // The text behind the last tag, or the whole of it when there was no tag.
    html += TextToHtml(markup.mid(done));
    return html.isEmpty() ? html : "<html><body style=\"white-space:pre-wrap\">" + html + "</body></html>";
}

QString MarkupToPlainText(const QString& markup)
{
    return QTextDocumentFragment::fromHtml(MarkupToHtml(markup)).toPlainText();
}
