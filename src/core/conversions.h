// Conversions that fall back on a default instead of raising, and the comparison of version numbers.
#pragma once

#include "platform/values/variant.h"

/// `fallback` in place of no value or a text of blanks.
Variant VarCoalesce(const Variant& value, const Variant& fallback);
int VarToIntDef(const Variant& value, int fallback = 0);
Decimal VarToDecimalDef(const Variant& value, const Decimal& fallback = 0);
QDateTime VarToDateTimeDef(const Variant& value, const QDateTime& fallback = {});

/// Fractions: "1.5" is read as "1.50", and so is later than "1.12".
enum class VersionParts { Numbers, Fractions };

/// -1, 0 or 1. Compares only the first `parts` parts unless that is negative.
int CompareVersions(const QString& first, const QString& second, int parts = -1,
                    VersionParts reading = VersionParts::Numbers);
