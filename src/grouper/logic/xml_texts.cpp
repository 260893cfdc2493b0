/*
 * Keeps the grouper's XML texts in jgp_xml, parses and compares them, and converts the dates and
 * numbers they carry. Parsing reports unreadable text as an empty result, whereas the conversions
 * raise ConversionError, so a caller must handle the two differently. An empty text is no error
 * for the conversions: it becomes no date, 0 or NULL, depending on the function.
 */
#include "grouper/logic/xml_texts.h"

#include "data/db.h"
#include "platform/values/error.h"

bool TJGPAnalizaXML::ElementsEqual(const XmlElement& a, const XmlElement& b)
{
    // The child counts are compared first, so the loop below can use one index for both lists.
    if (a.name != b.name || a.attributes != b.attributes || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!ElementsEqual(a.children[i], b.children[i]))
            return false;
    return true;
}

std::optional<XmlElement> TJGPAnalizaXML::ParseOrNothing(const QString& xml)
{
    try {
        return ParseXmlWithoutDtd(xml.toUtf8());
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool TJGPAnalizaXML::HasProblem(const QString& xml)
{
    // An empty text is not handed to the parser, and an unreadable one counts as a problem just
    // like a reported one.
    const auto root = xml.isEmpty() ? std::nullopt : ParseOrNothing(xml);
    return !root || root->Child("problem") != nullptr;
}

int TJGPAnalizaXML::StoreXml(const QString& xml)
{
    // The sequence always exists: a fallback to the largest id could not run in a failed transaction anyway.
    return db::Scalar<int>(R"sql(INSERT INTO jgp_xml (id, xml) VALUES (nextval('jgp_xml_id_seq'), :0) RETURNING id)sql",
                           xml);
}

void TJGPAnalizaXML::DeleteStoredXml(std::initializer_list<Variant> ids)
{
    // Ids without a value are dropped, so a caller may pass optional ones as they are; when none
    // is left, no statement is run.
    Variant::List present;
    for (const Variant& id : ids)
        if (id.HasValue())
            present.push_back(id);
    if (!present.empty())
        db::Execute(R"sql(DELETE FROM jgp_xml WHERE id = ANY(:0::integer[]))sql", Variant(present));
}

QString TJGPAnalizaXML::StoredXml(const Variant& id)
{
    if (!id.HasValue())
        return {};
    return db::Scalar<QString>(R"sql(SELECT xml FROM jgp_xml WHERE id = :0)sql", id);
}

QDateTime TJGPAnalizaXML::XmlToDateTime(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString value = text;
    if (const qsizetype t = value.indexOf('T'); t >= 0)
        value[t] = ' ';
    const QStringList parts = value.trimmed().split(' ');
    const QDate date = QDate::fromString(parts.value(0), "yyyy-M-d");
    // A date without a clock means midnight.
    QTime time(0, 0);
    if (parts.size() > 1) {
        const QString clock = parts[1];
        // The number of colons picks the format: "10:20" is read without seconds and "10:20:30"
        // with them. Single digits are accepted, as in "7:05".
        time = QTime::fromString(clock, clock.count(':') == 2 ? "H:m:s" : "H:m");
    }
    // A third part after a further space is refused as well. The message quotes the text as it
    // came, before the "T" was replaced.
    if (!date.isValid() || !time.isValid() || parts.size() > 2)
        throw ConversionError("'" + text + "' nie jest poprawną datą.");
    return {date, time};
}

Decimal TJGPAnalizaXML::TextToFloat(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QString value = text;
    value.replace('.', ',');
    // The parser is given a comma as the decimal mark, and a space anywhere is refused beforehand,
    // so "1 000" raises instead of passing as a thousand.
    const auto number = value.contains(' ') ? std::nullopt : Decimal::Parse(value);
    if (!number)
        throw ConversionError("Błąd konwersji (" + value + ")");
    return *number;
}

Variant TJGPAnalizaXML::TextToNumberVariant(const QString& text)
{
    // Keeps a missing number apart from zero, which TextToFloat alone would not do.
    return text.isEmpty() ? Variant::Null() : Variant(TextToFloat(text));
}

QString TJGPAnalizaXML::FloatToText(const Decimal& value)
{
    QString text = value.ToPlainString();
    // Zeros are cut only behind a point, so "100" stays whole, "12.50" becomes "12.5" and "3.00"
    // loses its point too.
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}
