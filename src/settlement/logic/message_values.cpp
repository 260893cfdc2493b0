/*
 * Converts texts of the payer's messages into Variants, and dates back into text. The strict
 * parsers hand their result to Checked, which raises a ConversionError naming the text if no value
 * came out.
 */
#include "settlement/logic/message_values.h"

#include "platform/values/error.h"
#include "platform/values/format.h"

namespace TRNFun {

namespace {

Variant Checked(const Variant& converted, const QString& text)
{
    if (!converted.HasValue())
        throw ConversionError("Błąd konwersji (" + text + ")");
    return converted;
}

} // namespace

Variant XmlDateTimeToVariant(const QString& text)
{
    return text.isEmpty() ? text : Checked(ParseDateTime(text), text);
}

Variant XmlFloatToVariant(const QString& text)
{
    // The comma is only for the error text: "12.5x" is parsed as it stands and reported as
    // "12,5x".
    return text.isEmpty() ? text : Checked(Decimal::Parse(text), QString(text).replace('.', ','));
}

Variant XmlFloatToVariantQuiet(const QString& text)
{
    return Variant(Decimal::Parse(text)).Or(QString());
}

Variant XmlIntToVariant(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // The flag decides, since toInt also returns 0 on failure: "0" is a value, while "abc" or a
    // number too large for an int raises.
    return text.isEmpty() ? Variant::Null() : Checked(isNumber ? number : Variant(), text);
}

QString FormatXmlDate(QDate date)
{
    return FormatDate(date, "yyyy-mm-dd");
}

QString FormatXmlDateTime(const QDateTime& moment)
{
    return FormatDateTime(moment, "yyyy-mm-dd'T'hh:nn:ss");
}

QString FormatSqlDateTime(const QDateTime& moment)
{
    return FormatDateTime(moment, "yyyy-mm-dd hh:nn:ss");
}

} // namespace TRNFun
