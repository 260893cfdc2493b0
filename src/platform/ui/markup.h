// The small markup of labels, hints and cells, and its translation to Qt's rich text.
//
// Tags: B, I, U, S, SUB, SUP, BR, HR, UL, LI, P (align, bgcolor), A (href), FONT (face, size in points, color,
// bgcolor), IND (a gap) and IMG (src). A line end breaks the line. Anything else in angle brackets is plain text, and
// nothing is ever loaded from a file or the network.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

/// Makes stored or typed text safe to put into markup.
QString EscapeMarkup(const QString& text);

/// Fills the %1, %2... of `markup` with escaped texts: `Markup("<B>%1</B> (%2)", name, sex)`.
template <typename... Texts>
QString Markup(const QString& markup, const Texts&... texts)
{
    return markup.arg(EscapeMarkup(texts)...);
}

/// The picture that an IMG tag names, or a null image.
using MarkupPictures = std::function<QImage(const QString& source)>;

/// Rich text for a QLabel, tool tip or QTextDocument. IMG tags are dropped unless `pictures` knows them.
QString MarkupToHtml(const QString& markup, const MarkupPictures& pictures = {});

/// The text without its tags, lines separated by LF.
QString MarkupToPlainText(const QString& markup);
