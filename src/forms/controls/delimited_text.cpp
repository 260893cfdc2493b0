/*
 * Turns a stored text into a list of parts and back; DelimitedText writes the quoting that
 * ParseDelimitedText undoes, while SplitDelimited cuts literally.
 */
#include "forms/controls/delimited_text.h"

QStringList ParseDelimitedText(const QString& text, QChar separator)
{
    QStringList parts{QString()};
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Tested before the lone quote: within quotes a doubled one is a character, so "b ""c"""
        // gives b "c".
        if (quoted && QStringView(text).mid(at, 2) == u"\"\"")
            parts.last() += text[at++];
        else if (text[at] == '"')
            quoted = !quoted;
        else if (!quoted && (text[at] == separator || text[at].isSpace()))
            parts.append(QString());
        else
            parts.last() += text[at];
    }
    // A run of blanks leaves empty parts. An empty part given to DelimitedText is therefore lost
    // on the way back.
    parts.removeAll(QString());
    return parts;
}

QString DelimitedText(const QStringList& parts, QChar separator)
{
    QStringList written;
    for (QString part : parts) {
        const bool plain = std::none_of(part.cbegin(), part.cend(), [separator](QChar character) {
            return character == separator || character == '"' || character.isSpace();
        });
        written.append(plain ? part : '"' + part.replace('"', "\"\"") + '"');
    }
    return written.join(separator);
}

QStringList SplitDelimited(const QString& text, const QString& delimiter)
{
    QStringList parts = text.split(delimiter);
    // An empty text splits into one empty part, so it gives an empty list.
    if (parts.last().isEmpty())
        parts.removeLast();
    return parts;
}
