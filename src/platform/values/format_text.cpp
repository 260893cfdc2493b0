/*
 * Fills message patterns and writes decimals by a digit pattern. FormatList copies plain text and
 * hands what follows a "%" to TakePlaceholder; Fill then converts the chosen value through
 * Variant, so a value of the wrong kind raises there. FormatNumber works apart from this: it
 * splits its pattern into leading text, digit marks and trailing text, and rounds before it lays
 * out the digits.
 */
#include "platform/values/format.h"

#include "platform/values/error.h"

namespace {

/// One "%[place:][-][width][.precision]type" of a pattern.
struct Placeholder {
    // Counted from 0.
    std::optional<int> place;
    bool leftAligned = false;
    // Matters only for %d and %x, and only when no precision is given.
    bool zeroPadded = false;
    int width = 0;
    // Most letters for %s, decimals for %f, fewest digits for %d and %x.
    std::optional<int> precision;
    QChar type;
};

bool Take(QStringView& rest, QChar wanted)
{
    const bool found = rest.startsWith(wanted);
    // `found` serves as the count of characters to skip, 0 or 1.
    rest = rest.mid(found);
    return found;
}

int TakeNumber(QStringView& rest)
{
    int number = 0;
    for (; !rest.isEmpty() && rest[0].isDigit(); rest = rest.mid(1))
        number = number * 10 + rest[0].digitValue();
    return number;
}

/// Reads what follows a "%", and leaves `rest` alone when that is no placeholder.
std::optional<Placeholder> TakePlaceholder(QStringView& rest)
{
    Placeholder placeholder;
    QStringView text = rest;
    // Digits are a place only if a colon follows. In "%10d" none does, so reading starts again and
    // 10 becomes the width.
    if (const int place = TakeNumber(text); Take(text, ':'))
        placeholder.place = place;
    else
        text = rest;
    placeholder.leftAligned = Take(text, '-');
    placeholder.zeroPadded = Take(text, '0');
    placeholder.width = TakeNumber(text);
    if (Take(text, '.'))
        placeholder.precision = TakeNumber(text);
    if (text.isEmpty() || !QStringView(u"sdxf").contains(text[0]))
        return std::nullopt;
    placeholder.type = text[0];
    rest = text.mid(1);
    return placeholder;
}

QString Fill(const Placeholder& placeholder, const Variant& value)
{
    QString text;
    if (placeholder.type == u's') {
        // A length of -1 keeps the whole text.
        text = value.AsString().left(placeholder.precision.value_or(-1));
    } else if (placeholder.type == u'f') {
        text = value.AsDecimal().Rounded(placeholder.precision.value_or(2)).ToPlainString().replace('.', ',');
    } else {
        const qint64 number = value.AsInt64();
        const int digits = placeholder.precision.value_or(placeholder.zeroPadded ? placeholder.width : 0);
        // The sign is added after the padding, so -7 in "%.3d" gives "-007", and -255 in "%x"
        // gives "-FF".
        text = QString::number(qAbs(number), placeholder.type == u'x' ? 16 : 10).toUpper().rightJustified(digits, '0');
        if (number < 0)
            text.prepend('-');
    }
    return placeholder.leftAligned ? text.leftJustified(placeholder.width) : text.rightJustified(placeholder.width);
}

QString InGroupsOfThree(QString digits)
{
    // Goes from the right so that an insertion does not shift the places still to come: "1234567",
    // "1234 567", "1 234 567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ' ');
    return digits;
}

} // namespace

QString FormatList(QStringView pattern, const Variant::List& values)
{
    QString result;
    std::size_t next = 0;
    for (QStringView rest = pattern; !rest.isEmpty();) {
        if (!Take(rest, '%')) {
            result += rest[0];
            rest = rest.mid(1);
        } else if (const auto placeholder = TakePlaceholder(rest)) {
            // A place also moves the count on: after "%1:s" a plain "%s" takes value 2. Surplus
            // values are ignored.
            next = placeholder->place.value_or(next);
            if (next >= values.size())
                throw Error("Brak wartości dla wzorca \"" + pattern.toString() + "\".");
            result += Fill(*placeholder, values[next++]);
        } else {
            // Both "%%" and a "%" that starts no placeholder end up as one "%".
            Take(rest, '%');
            result += '%';
        }
    }
    return result;
}

QString FormatNumber(const Decimal& value, QStringView pattern)
{
    const auto isDigitMark = [](QChar c) { return QStringView(u"0#,.").contains(c); };
    const auto first = std::find_if(pattern.begin(), pattern.end(), isDigitMark);
    const auto last = std::find_if_not(first, pattern.end(), isDigitMark);
    // Without digit marks the pattern's text is returned alone; an empty pattern shows the number
    // in its default form.
    if (first == last)
        return pattern.isEmpty() ? value.ToString() : pattern.toString();

    const QStringView marks(first, last);
    const qsizetype point = marks.indexOf('.');
    const QStringView wholeMarks = point < 0 ? marks : marks.left(point);
    const QStringView fractionMarks = point < 0 ? QStringView() : marks.mid(point + 1);

    const Decimal rounded = value.Rounded(static_cast<int>(fractionMarks.size()));
    const QString digits = rounded.Abs().ToPlainString();
    QString whole = digits.section('.', 0, 0);
    QString fraction = digits.section('.', 1);
    // A lone zero is dropped so that the "0" marks decide: 0.5 gives ",5" with "#.##" but keeps
    // its zero with "0.##".
    if (whole == u"0")
        whole.clear();
    whole = whole.rightJustified(wholeMarks.count('0'), '0');
    // Cuts trailing zeros down to the number of "0" marks: "5000" against "00##" becomes "50".
    while (fraction.size() > fractionMarks.count('0') && fraction.endsWith('0'))
        fraction.chop(1);

    return (rounded.IsNegative() ? "-" : "") + QStringView(pattern.begin(), first).toString() +
           (wholeMarks.contains(',') ? InGroupsOfThree(whole) : whole) + (fraction.isEmpty() ? "" : "," + fraction) +
           QStringView(last, pattern.end()).toString();
}

QString FormatNumber(const Decimal& value, const char* pattern)
{
    return FormatNumber(value, QString::fromUtf8(pattern));
}

QString FormatMoney(const Decimal& amount)
{
    return FormatNumber(amount, "0.00");
}
