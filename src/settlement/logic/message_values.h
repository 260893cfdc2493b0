// Values as the payer's XML messages write them.
#pragma once

#include "platform/values/variant.h"

namespace TRNFun {

// An empty text gives an empty text, or Null for an integer; a text that is no such value raises.
Variant XmlDateTimeToVariant(const QString& text);
Variant XmlFloatToVariant(const QString& text);
Variant XmlIntToVariant(const QString& text);
/// Gives an empty text instead of raising.
Variant XmlFloatToVariantQuiet(const QString& text);

// No date gives an empty text.
QString FormatXmlDate(QDate date);
/// "2011-03-15T08:30:00"
QString FormatXmlDateTime(const QDateTime& moment);
/// "2011-03-15 08:30:00"
QString FormatSqlDateTime(const QDateTime& moment);

} // namespace TRNFun
