/*
 * Turns what the server says about a column, and the text it sends for a cell, into the program's
 * own values. One table of type numbers serves both ways in: DescribeColumn picks a column's type
 * from it, and ReadArray finds its element type there and passes each element to ReadCell. The
 * readers go by fixed character positions, so they rely on the ISO dates and hex bytes that the
 * connection's session options ask for.
 */
#include "platform/postgres/cells.h"

#include <charconv>

namespace db {

namespace {

struct ServerType {
    unsigned oid;
    unsigned arrayOid;
    ColumnType type;
};

constexpr ServerType kServerTypes[] = {
    {16, 1000, ColumnType::Bool},        {17, 1001, ColumnType::Bytes},       {20, 1016, ColumnType::BigInt},
    {21, 1005, ColumnType::SmallInt},    {23, 1007, ColumnType::Integer},     {25, 1009, ColumnType::Memo},
    {700, 1021, ColumnType::Float},      {701, 1022, ColumnType::Float},      {1042, 1014, ColumnType::Text},
    {1043, 1015, ColumnType::Text},      {1082, 1182, ColumnType::Date},      {1083, 1183, ColumnType::Time},
    {1114, 1115, ColumnType::Timestamp}, {1184, 1185, ColumnType::Timestamp}, {1700, 1231, ColumnType::Decimal},
};

const ServerType* FindServerType(unsigned oid)
{
    for (const ServerType& known : kServerTypes)
        if (known.oid == oid || known.arrayOid == oid)
            return &known;
    return nullptr;
}

template <class Number = int>
Number NumberAt(std::string_view text, std::size_t at = 0)
{
    // from_chars leaves this zero untouched when no number can be read, so "infinity" gives the
    // date 0-0-0, which is invalid.
    Number number = 0;
    if (at < text.size())
        std::from_chars(text.data() + at, text.data() + text.size(), number);
    return number;
}

/// "2024-01-31"; invalid for "infinity".
QDate ReadDate(std::string_view text)
{
    return {NumberAt(text), NumberAt(text, 5), NumberAt(text, 8)};
}

/// "08:30:00.25", and perhaps a zone, which is the session's own.
qint64 ReadMicrosOfDay(std::string_view text)
{
    // The 64-bit factor matters: a day's seconds fit an int, its microseconds do not.
    qint64 micros = (NumberAt(text) * 3600 + NumberAt(text, 3) * 60 + NumberAt(text, 6)) * qint64{1'000'000};
    if (text.size() > 8 && text[8] == '.') {
        int weight = 100'000;
        // Each digit weighs a tenth of the one before: ".25" adds 200,000 and 50,000. After six
        // digits the weight is 0.
        for (std::size_t at = 9; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, weight /= 10)
            micros += (text[at] - '0') * weight;
    }
    return micros;
}

} // namespace

ColumnInfo DescribeColumn(const char* name, unsigned typeOid, int modifier)
{
    constexpr int kModifierBias = 4;

    ColumnInfo column{QString::fromUtf8(name)};
    const ServerType* known = FindServerType(typeOid);
    if (!known)
        return column;
    column.type = known->arrayOid == typeOid ? ColumnType::Array : known->type;
    // Without a declared length or precision the modifier is -1, below the bias, and the fields
    // keep their defaults.
    if (modifier >= kModifierBias && column.type == ColumnType::Text) {
        column.size = modifier - kModifierBias;
    } else if (modifier >= kModifierBias && column.type == ColumnType::Decimal) {
        // For numeric(10,2) the modifier is 655366; less 4 it is 10 * 65536 + 2, so the high half
        // gives 10 and the low half 2.
        column.precision = (modifier - kModifierBias) >> 16;
        column.scale = (modifier - kModifierBias) & 0xffff;
    }
    return column;
}

Variant ReadCell(std::string_view text, ColumnType type)
{
    switch (type) {
    case ColumnType::Bool: return text == "t";
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: return NumberAt<qint64>(text);
    case ColumnType::Float: return NumberAt<double>(text);
    case ColumnType::Decimal: return Decimal::Parse(text);
    case ColumnType::Date: return ReadDate(text);
    case ColumnType::Time: return Timestamp{ReadMicrosOfDay(text)}.Time();
    case ColumnType::Timestamp: {
        const QDate date = ReadDate(text);
        // The date is checked first because substr(11) would throw on a text as short as
        // "infinity".
        return date.isValid() ? Timestamp{Timestamp::From(date).micros + ReadMicrosOfDay(text.substr(11))}
                              : Variant::Null();
    }
    // Skips the leading "\x".
    case ColumnType::Bytes: return QByteArray::fromHex(QByteArray::fromRawData(text.data() + 2, text.size() - 2));
    default: return QString::fromUtf8(text.data(), text.size());
    }
}

Variant ReadArray(std::string_view text, unsigned typeOid)
{
    const ColumnType type = FindServerType(typeOid)->type;
    Variant::List elements;
    std::string element;
    bool inQuotes = false;
    bool wasQuoted = false;
    // Starts after the first brace, past any bounds such as "[0:2]=".
    for (std::size_t at = text.find('{') + 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            inQuotes = !inQuotes;
            wasQuoted = true;
        } else if (inQuotes) {
            element += c == '\\' ? text[++at] : c;
        } else if (c == ',' || c == '}') {
            // An unquoted empty element is none at all, so "{}" gives an empty list, while "" in
            // quotes is an empty text. Likewise only an unquoted NULL is null.
            if (wasQuoted || !element.empty())
                elements.push_back(!wasQuoted && element == "NULL" ? Variant::Null() : ReadCell(element, type));
            element.clear();
            wasQuoted = false;
        } else if (c != '{') {
            element += c;
        }
    }
    return elements;
}

} // namespace db
