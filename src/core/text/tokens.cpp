#include "core/text/tokens.h"

#include "platform/values/error.h"

QString GetToken(const QString& text, const QString& delimiter, int index)
{
    return text.split(delimiter).value(index);
}

QString GetTextFromToken(const QString& text, const QString& delimiter, int index)
{
    return text.split(delimiter).mid(index).join(delimiter);
}

QString GetLine(const QString& text, int index)
{
    return GetToken(text, "\r\n", index);
}

int PosOfNth(const QString& part, const QString& text, int count)
{
    qsizetype position = -1;
    for (int found = 0; found < count; ++found)
        if (position = text.indexOf(part, position + 1); position < 0)
            break;
    return static_cast<int>(position);
}

QStringList SplitToList(const QString& text, const QString& delimiter)
{
    QStringList items = text.split(delimiter);
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

bool IsInCommaList(const QString& value, const QString& list)
{
    return SplitToList(list, ",").contains(value.trimmed(), Qt::CaseInsensitive);
}

QString DecodeValue(const QString& value, const QString& list)
{
    const QStringList items = SplitToList(list, ",");
    for (qsizetype key = 0; key + 1 < items.size(); key += 2)
        if (items[key] == value.trimmed())
            return items[key + 1];
    return items.size() % 2 == 1 ? items.last() : value;
}

QString JoinWithSeparator(const QString& first, const QString& separator, const QString& second)
{
    return first.isEmpty() || second.isEmpty() ? first + second : first + separator + second;
}

QString JoinGiven(QStringList parts, const QString& separator)
{
    parts.removeAll(QString());
    return parts.join(separator);
}

QString WithLfBreaks(QString text)
{
    return text.replace("\r\n", "\n").replace("\n\r", "\n").remove('\r');
}

QString Unbroken(QString text)
{
    return text.replace(u' ', QChar(0xA0));
}

std::optional<int> ReplaceDelimitedToken(QString& text, std::optional<int> from, const QString& replacement,
                                         const TokenDelimiters& delimiters, OldContent old)
{
    if (from.value_or(0) >= text.size())
        return std::nullopt;

    qsizetype begin = 0;
    if (from || text.startsWith(delimiters.start)) {
        begin = text.indexOf(delimiters.start, from.value_or(0));
        if (begin < 0)
            return std::nullopt;
        begin += delimiters.start.size();
    }

    qsizetype end = text.indexOf(delimiters.end.isEmpty() ? delimiters.start : delimiters.end, begin);
    if (end < 0 && !delimiters.end.isEmpty())
        throw Error("Nie znaleziono końcowego ogranicznika token-u");
    if (end < 0)
        end = text.size();

    if (old == OldContent::KeptInFront)
        begin = end;
    text.replace(begin, end - begin, replacement);
    return static_cast<int>(begin + replacement.size() + delimiters.end.size());
}

QString ReplaceBracketedExpressions(QString text, QChar opening, QChar closing, const BracketReplacer& replacer,
                                    Rescan rescan)
{
    std::vector<qsizetype> opened;
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (text[position] == opening) {
            opened.push_back(position);
        } else if (text[position] == closing && !opened.empty()) {
            const qsizetype start = opened.back();
            opened.pop_back();
            if (const auto replacement = replacer(text.mid(start + 1, position - start - 1))) {
                text.replace(start, position - start + 1, *replacement);
                position = start - 1 + (rescan == Rescan::Yes ? 0 : replacement->size());
            }
        }
    }
    return text;
}
