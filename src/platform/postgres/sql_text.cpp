/*
 * Cuts SQL into tokens and turns values into SQL text. FirstToken judges only the front of the
 * text it is given, and ScanSql moves on by the length it returns, so the tokens cover the text
 * without gaps and joined together give it back. Parameter names, marker searches and the main
 * table are read from those tokens, which keeps a colon or a FROM inside a literal from passing
 * for code. In the other direction ServerText writes a value for a parameter, and Literal puts
 * quotes around that text where a statement needs them.
 */
#include "platform/postgres/sql_text.h"

#include <QLocale>

namespace db {

namespace {

using Kind = SqlToken::Kind;

bool IsNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

qsizetype NameLength(QStringView text)
{
    return std::find_if_not(text.begin(), text.end(), IsNameCharacter) - text.begin();
}

/// Up to and including `closing`, or all of an unclosed text.
qsizetype LengthThrough(QStringView text, QStringView closing, qsizetype from)
{
    const qsizetype at = text.indexOf(closing, from);
    return at < 0 ? text.size() : at + closing.size();
}

// Expects the opening quote at text[0]. A doubled quote is stepped over as a pair, so 'a''b' is
// one token of 6 characters; an unclosed text runs to the end.
qsizetype QuotedLength(QStringView text, bool backslashEscapes)
{
    const QChar quote = text[0];
    for (qsizetype at = 1; at < text.size(); ++at) {
        const bool doubled = text[at] == quote && at + 1 < text.size() && text[at + 1] == quote;
        if (doubled || (backslashEscapes && text[at] == u'\\'))
            ++at;
        else if (text[at] == quote)
            return at + 1;
    }
    return text.size();
}

qsizetype BlockCommentLength(QStringView text)
{
    int depth = 0;
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        const QStringView pair = text.mid(at, 2);
        if (pair == u"/*" || pair == u"*/") {
            depth += pair == u"/*" ? 1 : -1;
            if (++at; depth == 0)
                return at + 1;
        }
    }
    return text.size();
}

// Needs a text that is not empty and returns a length of at least 1, without which ScanSql would
// never finish. The order of the tests matters: E'...' comes before words, or its E would be a
// word and its backslashes plain characters.
std::pair<Kind, qsizetype> FirstToken(QStringView text)
{
    const QChar c = text[0];
    const QChar next = text.size() > 1 ? text[1] : QChar();
    if (c.isSpace())
        return {Kind::Space,
                std::find_if(text.begin(), text.end(), [](QChar x) { return !x.isSpace(); }) - text.begin()};
    if ((c == u'E' || c == u'e') && next == u'\'')
        return {Kind::Literal, 1 + QuotedLength(text.mid(1), true)};
    if (IsNameCharacter(c))
        return {Kind::Word, NameLength(text)};
    if (c == u'\'')
        return {Kind::Literal, QuotedLength(text, false)};
    if (c == u'"')
        return {Kind::QuotedName, QuotedLength(text, false)};
    if (c == u'-' && next == u'-')
        return {Kind::Comment, std::find_if(text.begin(), text.end(), [](QChar x) {
                                   return x == u'\n' || x == u'\r';
                               }) - text.begin()};
    if (c == u'/' && next == u'*')
        return {Kind::Comment, BlockCommentLength(text)};
    // Taken as a pair, or the cast in "x::int" would leave ":int" to be read as a parameter.
    if (c == u':' && next == u':')
        return {Kind::Symbol, 2};
    if (c == u':' && IsNameCharacter(next))
        return {Kind::Parameter, 1 + NameLength(text.mid(1))};
    if (c == u'$' && !next.isDigit()) {
        // The length counts both dollar signs: 2 for "$$", 4 for "$fn$". The closing tag is sought
        // after the opening one, so that the tag does not match itself. "$1" never gets here and
        // stays a symbol.
        const qsizetype tag = NameLength(text.mid(1)) + 2;
        if (tag <= text.size() && text[tag - 1] == u'$')
            return {Kind::Literal, LengthThrough(text, text.left(tag), tag)};
    }
    return {Kind::Symbol, 1};
}

// The ISO format stops at seconds, so the microseconds are added by hand. They are padded to six
// digits: 5000 of them after 08:00:00 give "08:00:00.005000", where a bare "5000" would mean half
// a second.
QString TimeText(qint64 microsOfDay)
{
    const QString seconds = QTime::fromMSecsSinceStartOfDay(static_cast<int>(microsOfDay / 1000)).toString(Qt::ISODate);
    const qint64 fraction = microsOfDay % 1'000'000;
    return fraction == 0 ? seconds : seconds + '.' + QString::number(fraction).rightJustified(6, '0');
}

QString ArrayText(const Variant::List& elements)
{
    // Into one text: the marks of a bulk job's batch are arrays of hundreds of values.
    QString text;
    text.reserve(qsizetype(elements.size()) * 8 + 2);
    text += u'{';
    for (const Variant& element : elements) {
        if (&element != &elements.front())
            text += u',';
        if (!element.HasValue()) {
            // Without quotes this is a null element; in quotes it would be a text of four letters.
            text += u"NULL";
            continue;
        }
        const QString value = ServerText(element);
        text += u'"';
        // Start of the run not copied yet. A quote or backslash ends the run and begins the next
        // one, after the added backslash: a"b becomes a\"b.
        qsizetype plain = 0;
        for (qsizetype i = 0; i < value.size(); ++i)
            if (value[i] == u'\\' || value[i] == u'"') {
                text += QStringView(value).mid(plain, i - plain);
                text += u'\\';
                plain = i;
            }
        text += QStringView(value).mid(plain);
        text += u'"';
    }
    return text + u'}';
}

} // namespace

std::vector<SqlToken> ScanSql(QStringView sql)
{
    std::vector<SqlToken> tokens;
    tokens.reserve(sql.size() / 2);
    for (qsizetype at = 0; at < sql.size();) {
        const auto [kind, length] = FirstToken(sql.mid(at));
        tokens.push_back({kind, at, sql.mid(at, length)});
        at += length;
    }
    return tokens;
}

QStringList ParameterNames(QStringView sql)
{
    // The first spelling wins: ":Id" followed by ":id" gives just "Id".
    QStringList names;
    for (const SqlToken& token : ScanSql(sql))
        if (token.kind == Kind::Parameter && !names.contains(token.text.mid(1), Qt::CaseInsensitive))
            names << token.text.mid(1).toString();
    return names;
}

qsizetype FindOutsideLiterals(QStringView sql, QStringView marker, qsizetype from, Qt::CaseSensitivity sensitivity)
{
    // A plain search first, so a text without the marker is never scanned.
    qsizetype found = sql.indexOf(marker, from, sensitivity);
    if (found < 0)
        return -1;
    for (const SqlToken& token : ScanSql(sql)) {
        const qsizetype end = token.position + token.text.size();
        if (found >= end)
            continue;
        if (token.kind != Kind::Literal && token.kind != Kind::QuotedName)
            break;
        // The match began inside this literal or quoted name, so the search resumes behind it and
        // the later tokens are checked against the new place. In "SELECT '?', ?" the match at 8 is
        // passed over for the one at 12.
        if (found = sql.indexOf(marker, end, sensitivity); found < 0)
            break;
    }
    return found;
}

QString MainTableName(QStringView sql)
{
    std::vector<SqlToken> tokens = ScanSql(sql);
    // With spaces and comments gone, the words around FROM are direct neighbours.
    std::erase_if(tokens,
                  [](const SqlToken& token) { return token.kind == Kind::Space || token.kind == Kind::Comment; });
    const auto isWord = [&](std::size_t at, QStringView word) {
        return tokens[at].text.compare(word, Qt::CaseInsensitive) == 0;
    };

    int depth = 0;
    for (std::size_t at = 1; at + 1 < tokens.size(); ++at) {
        // Counts the brackets open before this token, so the FROM of a sub-select or of
        // EXTRACT(YEAR FROM d) is skipped. IS DISTINCT FROM is a comparison and names no table.
        depth += (tokens[at - 1].text == u"(") - (tokens[at - 1].text == u")");
        if (depth != 0 || !isWord(at, u"FROM") || isWord(at - 1, u"DISTINCT"))
            continue;
        // A sub-select or a quoted name after FROM gives an empty result.
        if (tokens[at + 1].kind != Kind::Word)
            return {};
        const bool qualified = at + 3 < tokens.size() && tokens[at + 2].text == u".";
        return tokens[at + 1].text.toString() + (qualified ? '.' + tokens[at + 3].text.toString() : QString());
    }
    return {};
}

QString ServerText(const Variant& value)
{
    switch (value.GetKind()) {
    // The fewest digits that still read back as the same double.
    case Variant::Kind::Float: return QString::number(value.AsDouble(), 'g', QLocale::FloatingPointShortest);
    case Variant::Kind::Decimal: {
        // "2.00" would be refused where the server expects an integer.
        const Decimal number = value.AsDecimal();
        return (number.IsInteger() ? number.Rounded() : number).ToPlainString();
    }
    case Variant::Kind::Date: return value.AsDate().toString(Qt::ISODate);
    case Variant::Kind::Time: return TimeText(value.AsTimestamp().micros);
    case Variant::Kind::DateTime:
        return value.AsDate().toString(Qt::ISODate) + ' ' +
               TimeText(value.AsTimestamp().micros % Timestamp::kMicrosPerDay);
    case Variant::Kind::Bytes: return "\\x" + QString::fromLatin1(value.AsBytes().toHex());
    case Variant::Kind::List: return ArrayText(value.AsList());
    // The server stores no NUL, and libpq would end the text at it.
    default: return value.AsString().remove(QChar::Null);
    }
}

QString Literal(const Variant& value)
{
    if (!value.HasValue())
        return "NULL";
    if (value.GetKind() == Variant::Kind::Bool)
        return value.AsBool() ? "TRUE" : "FALSE";
    if (value.IsNumber())
        return ServerText(value);
    if (value.IsList()) {
        QStringList literals;
        for (const Variant& element : value.AsList())
            literals << Literal(element);
        // Brackets are left to the caller, as in IN (...); an empty list gives an empty text.
        return literals.join(',');
    }
    // Every connection has standard_conforming_strings on, so a backslash is an ordinary character.
    return '\'' + ServerText(value).replace('\'', "''") + '\'';
}

} // namespace db
