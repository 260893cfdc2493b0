#include "core/conversions.h"

#include "core/text/tokens.h"
#include "platform/values/format.h"

Variant VarCoalesce(const Variant& value, const Variant& fallback)
{
    return value.IsText() && value.AsString().trimmed().isEmpty() ? fallback : value.Or(fallback);
}

int VarToIntDef(const Variant& value, int fallback)
{
    bool isNumber = false;
    const int number = value.AsString().toInt(&isNumber);
    return isNumber ? number : fallback;
}

Decimal VarToDecimalDef(const Variant& value, const Decimal& fallback)
{
    return Decimal::Parse(QStringView(value.AsString())).value_or(fallback);
}

QDateTime VarToDateTimeDef(const Variant& value, const QDateTime& fallback)
{
    const QDateTime moment = value.IsTemporal() ? value.AsDateTime() : ParseDateTime(value.AsString());
    return moment.isValid() ? moment : fallback;
}

int CompareVersions(const QString& first, const QString& second, int parts, VersionParts reading)
{
    if (first == second)
        return 0;
    const QStringList left = SplitToList(first, ".");
    const QStringList right = SplitToList(second, ".");
    const qsizetype count = parts < 0 ? std::max(left.size(), right.size()) : parts;
    const auto digits = [](const QString& part) { return QString::number(Variant(part).AsInt()); };
    for (qsizetype index = 0; index < count; ++index) {
        const QString a = digits(left.value(index, "0"));
        const QString b = digits(right.value(index, "0"));
        const qsizetype width = reading == VersionParts::Fractions ? std::max(a.size(), b.size()) : 0;
        const qint64 difference = a.leftJustified(width, '0').toLongLong() - b.leftJustified(width, '0').toLongLong();
        if (difference != 0)
            return difference > 0 ? 1 : -1;
    }
    return 0;
}
