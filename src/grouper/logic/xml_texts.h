// The grouper's XML texts: their store in jgp_xml, their comparison, and the conversions of the values they carry
// ("." before the decimals, ISO dates) whatever the application's own formats.
#pragma once

#include "platform/values/decimal.h"
#include "platform/values/variant.h"
#include "platform/xml/xml_reader.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace TJGPAnalizaXML {

/// Same names, attributes in the same order with the same values, and children equal in turn. Texts are not
/// compared.
bool ElementsEqual(const XmlElement& a, const XmlElement& b);
/// True for an empty or unreadable text, and when the root has a child `problem`.
bool HasProblem(const QString& xml);
/// A new row of jgp_xml in the open transaction; its id.
int StoreXml(const QString& xml);
/// Deletes the rows of those ids that are set.
void DeleteStoredXml(std::initializer_list<Variant> ids);
/// The text of a row of jgp_xml; empty for no id or no row.
QString StoredXml(const Variant& id);
/// Parses text that comes from a message; nothing when it is not well formed or declares a document type.
std::optional<XmlElement> ParseOrNothing(const QString& xml);

/// "2012-03-05T10:20:30" or "2012-03-05"; an empty text is no date. Raises ConversionError.
QDateTime XmlToDateTime(const QString& text);
/// "12.5" or "12,5"; an empty text is 0. Raises "Błąd konwersji (...)".
Decimal TextToFloat(const QString& text);
/// NULL for an empty text, else the number.
Variant TextToNumberVariant(const QString& text);
/// "12.5": a point, no grouping, no trailing zeros.
QString FloatToText(const Decimal& value);

} // namespace TJGPAnalizaXML
