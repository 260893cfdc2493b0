/*
 * Builds the XML text of the visit history piece by piece and turns database values into the forms
 * that the document and its statements take. XmlText appends to one string and returns itself, so
 * calls chain; Leaf escapes its value, while element names, the date given to Open and the markup
 * given to Raw go in as they are. Nothing checks that an Open has its Close, so the caller must
 * pair them in the right order. MomentOf splits a time stamp into day and time, from which Stamp
 * makes the sort keys and ShortTime the time to show.
 */
#include "office/logic/history/history_xml.h"

#include "platform/values/timestamp.h"

#include <QDateTime>

#include <optional>

namespace visit_history {

namespace {

/// The replacement of a character in the document's text: itself (null), its entity, or nothing.
std::optional<QLatin1StringView> Replacement(QChar character)
{
    // Three outcomes must stay apart: null keeps the character, a text replaces it, and an empty
    // text drops it. Line feeds and tabs are named before the default because they too lie below
    // 0x20 and would otherwise be dropped; the style sheet needs the line feeds to break lines.
    switch (character.unicode()) {
    case '&': return QLatin1StringView("&amp;");
    case '<': return QLatin1StringView("&lt;");
    case '>': return QLatin1StringView("&gt;");
    case '"': return QLatin1StringView("&quot;");
    case '\n':
    case '\t': return std::nullopt;
    default:
        // Control characters, and so a carriage return, have no place in XML 1.0.
        return character.unicode() < 0x20 ? std::optional(QLatin1StringView()) : std::nullopt;
    }
}

/// Appends `text` escaped to `out`, in runs between the characters that change.
void AppendEscaped(QString& out, QStringView text)
{
    // Start of the stretch not yet copied. For "a<b" the loop copies "a" and the entity at index 1
    // and moves the start to 2; the "b" is left for the append after the loop.
    qsizetype run = 0;
    for (qsizetype at = 0; at < text.size(); ++at)
        if (const auto replacement = Replacement(text[at])) {
            // When two replaced characters stand side by side, this stretch is empty and adds
            // nothing.
            out += text.sliced(run, at - run);
            out += *replacement;
            run = at + 1;
        }
    // Without this, the text after the last replaced character would be lost, and a text with
    // nothing to replace would be lost whole.
    out += text.sliced(run);
}

/// `value` in at least `width` digits, with leading zeros after its sign.
void AppendDigits(QString& out, int value, int width)
{
    // The sign is written first and does not count towards the width: -5 in width 2 becomes "-05".
    if (value < 0)
        out += u'-';
    // Room for the ten digits of a 32-bit int; the sign and the padding never go through this
    // buffer.
    char digits[12];
    int count = 0;
    // The digits come out lowest first. Subtracting from 0u gives the magnitude even of the
    // smallest int, whose negation would overflow as an int, and the test of the count lets zero
    // yield one digit.
    for (unsigned rest = value < 0 ? 0u - unsigned(value) : unsigned(value); rest > 0 || count == 0; rest /= 10)
        digits[count++] = char('0' + rest % 10);
    // A number wider than the width makes this negative, so nothing is padded and no digit is cut:
    // 7 in width 2 becomes "07", 123 stays "123".
    for (int pad = width - count; pad > 0; --pad)
        out += u'0';
    // Reads the buffer backwards, which restores the order of the digits.
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

} // namespace

// The date goes into the attribute unescaped, so it must hold no quotes or markup characters; the
// digits of a Stamp meet that. An empty date leaves the attribute out altogether.
XmlText& XmlText::Open(const char* name, const QString& date)
{
    text_ += u'<';
    text_ += QLatin1StringView(name);
    if (!date.isEmpty()) {
        text_ += QLatin1StringView(" data=\"");
        text_ += date;
        text_ += u'"';
    }
    text_ += u'>';
    return *this;
}

// Takes the name again because the open elements are not remembered; it must match the innermost
// one still open.
XmlText& XmlText::Close(const char* name)
{
    text_ += QLatin1StringView("</");
    text_ += QLatin1StringView(name);
    text_ += u'>';
    return *this;
}

// An empty value still writes both tags, so the element is present in the document and the style
// sheet tests its text, not its existence.
XmlText& XmlText::Leaf(const char* name, const Variant& value)
{
    Open(name);
    AppendEscaped(text_, value.AsString());
    return Close(name);
}

// For fragments already built as markup, such as the result of DrugLine. Plain text must go
// through Leaf, or a "<" in it would break the document.
XmlText& XmlText::Raw(const QString& markup)
{
    text_ += markup;
    return *this;
}

Moment MomentOf(const Variant& value)
{
    // A blank value gives an invalid day, which Stamp and ShortTime test before they read the
    // time.
    if (value.IsBlank())
        return {};
    const Timestamp stamp = value.AsTimestamp();
    return {stamp.Date(), stamp.Time()};
}

/// Written from the numbers: the formats of QDateTime take their pattern apart at every call.
QString Stamp(const Moment& moment)
{
    QString stamp;
    // The empty stamp compares below every other, so an undated part comes first in ascending
    // order and last in descending order.
    if (!moment.day.isValid())
        return stamp;
    const QDate day = moment.day;
    const QTime time = moment.time;
    stamp.reserve(12);
    // Fixed widths, the largest unit first, make comparing the texts the same as comparing the
    // times: 5 March 2024, 7:09 becomes "202403050709". Without the zeros, month 10 would sort
    // before month 9.
    for (const auto& [value, width] :
         {std::pair{day.year(), 4}, {day.month(), 2}, {day.day(), 2}, {time.hour(), 2}, {time.minute(), 2}})
        AppendDigits(stamp, value, width);
    return stamp;
}

// A day without a time counts as its midnight, in the same twelve characters as the other
// overload, so both kinds sort together. An invalid day leaves just "0000", which still compares
// below the stamps of real dates such as "2024...".
QString Stamp(QDate day)
{
    return day.toString("yyyyMMdd") + "0000";
}

// Whether there is a time is decided by the day alone, since MomentOf sets both or neither.
QString ShortTime(const Moment& moment)
{
    QString time;
    if (!moment.day.isValid())
        return time;
    AppendDigits(time, moment.time.hour(), 2);
    time += u':';
    AppendDigits(time, moment.time.minute(), 2);
    return time;
}

// An invalid day becomes a null parameter, not a date, so the statement has to treat null as an
// open bound.
Variant PeriodStart(QDate firstDay)
{
    return firstDay.isValid() ? Variant(QDateTime(firstDay, QTime(0, 0))) : Variant::Null();
}

// The bound is exclusive: for 31 January it is 1 February 0:00, so a time of 23:59 on the last day
// lies below it. A comparison that includes the bound would let in midnight of the following day.
Variant PeriodEnd(QDate lastDay)
{
    return lastDay.isValid() ? Variant(QDateTime(lastDay.addDays(1), QTime(0, 0))) : Variant::Null();
}

// No ids give "{}", an empty array and not null, so a statement can tell an unset filter by its
// having no elements.
QString IntArray(const std::vector<int>& ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return "{" + texts.join(',') + "}";
}

QString TextArray(const QStringList& texts)
{
    QStringList quoted;
    // Backslashes are doubled before the quotes are escaped; the other way round, the backslashes
    // put before the quotes would be doubled too and the quotes would end the element early. The
    // loop takes a copy because replace changes the text in place. With quotes around it, an
    // element may hold commas and braces, be empty, or read NULL without being taken for a null.
    for (QString text : texts)
        quoted << "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    return "{" + quoted.join(',') + "}";
}

// The row must carry all the columns read here. The style sheet picks the children by name, so
// their order is free, but the names are shared with its template "drug".
QString DrugLine(const db::Row& row)
{
    XmlText lek;
    lek.Open("lek");
    lek.Leaf("dawkowanie", row["dawkowanie_txt"]);
    lek.Leaf("ilosc", row["liczba_opak"]);
    // The name grows by form and strength, each after a space and left out when empty, so no
    // double spaces arise.
    QString name = row["nazwa"].AsString();
    for (const char* part : {"postac", "dawka"})
        if (!row[part].AsString().isEmpty())
            name += " " + row[part].AsString();
    lek.Leaf("nazwa", name);
    // A package of its own is one whose amount or unit differs from the drug's registered columns.
    // With 10 in ilosc_w_opak and 30 in pojemnosc_opak, the amount and its unit are written; with
    // equal amounts and units, or no amount, the text of opakowanie is.
    const bool ownPackage =
        row["ilosc_w_opak"].HasValue() && (row["ilosc_w_opak"].AsInt() != row["pojemnosc_opak"].AsInt() ||
                                           row["jedn_w_opak"].AsString() != row["jednostka"].AsString());
    lek.Leaf("opakowanie", ownPackage ? row["ilosc_w_opak"].AsString() + " " + row["jedn_w_opak"].AsString()
                                      : row["opakowanie"].AsString());
    // The annotation wins, and the recommendation stands in only when it is empty; the two are
    // never joined.
    lek.Leaf("uwagi", row["adnotacja"].AsString().isEmpty() ? row["zalecenia"] : row["adnotacja"]);
    // For the value "X" the element is not written at all, so the style sheet prints no
    // entitlement.
    if (row["upr_dod"].AsString() != "X")
        lek.Leaf("uprawnienie", row["upr_dod"]);
    return lek.Close("lek").Text();
}

} // namespace visit_history
