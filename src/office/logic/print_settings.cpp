/*
 * Turns the stored text settings for print layout into millimetre values and back. Both formats
 * are lists of one-character names with values, joined by '^'; the parsers look items up by name,
 * so their order does not matter. ItemNumber limits each number, and prescription dimensions must
 * also pass IsComplete as a set.
 */
#include "office/logic/print_settings.h"

#include "data/settings/setting.h"
#include "platform/values/format.h"

namespace TPF_Gabinet_FunDod {

namespace {

constexpr int kLeastHeight = 200;
constexpr int kMostHeight = 215;
constexpr int kMostOffset = 999;

/// Of a list "name=value^name=value".
QString ItemValue(const QString& stored, QChar name)
{
    for (const QString& item : stored.split(u'^')) {
        // The name is trimmed and matched in either case, the first match wins, and the value is
        // everything after the first '='.
        if (item.section(u'=', 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return item.section(u'=', 1);
    }
    return {};
}

/// 0 when it is missing or out of range.
Decimal ItemNumber(const QString& stored, QChar name, int least, int most)
{
    // For a width or a section, 0 makes IsComplete fail; for a margin or an offset it is an
    // ordinary value.
    const Decimal number = Decimal::Parse(ItemValue(stored, name)).value_or(0);
    return number >= least && number <= most ? number : 0;
}

QString Item(QChar name, const Decimal& number)
{
    return QString("%1=%2").arg(name, FormatNumber(number, "0.00"));
}

QChar SectionName(size_t section)
{
    return QChar(u'1' + static_cast<int>(section));
}

bool IsComplete(const PrescriptionDimensions& size)
{
    // A section that ItemNumber refused is 0 here.
    const bool hasAllSections = std::find(size.sections.begin(), size.sections.end(), 0) == size.sections.end();
    // The default sections 32, 39, 100 and 35 add up to 206, within 200 to 215. With 120 for the
    // third the sum is 226 and the set is refused, though each section is in its own range.
    return hasAllSections && size.narrowWidth > 0 && size.width >= size.narrowWidth && size.Height() >= kLeastHeight &&
           size.Height() <= kMostHeight;
}

} // namespace

PrescriptionDimensions GetPrescriptionPrintDimensions()
{
    return ParsePrescriptionDimensions(ReadSetting("ORGANIZACJA.RECEPTA_WYMIARY", "USX"));
}

PrescriptionDimensions ParsePrescriptionDimensions(const QString& stored)
{
    const QString placement = ItemValue(stored, u'W');
    // Only the first character counts, and it must be a capital. The letters are the values of
    // Placement, so the cast below yields a declared enumerator.
    if (placement.isEmpty() || !QString("LPS").contains(placement[0]))
        return {};

    PrescriptionDimensions size{.placement = static_cast<PrescriptionDimensions::Placement>(placement[0].toLatin1()),
                                .width = ItemNumber(stored, u'A', 80, 110),
                                .narrowWidth = ItemNumber(stored, u'P', 55, 110),
                                .margin = ItemNumber(stored, u'M', 0, kMostOffset)};
    for (size_t section = 0; section < size.sections.size(); ++section)
        size.sections[section] = ItemNumber(stored, SectionName(section), 20, kMostHeight);
    return IsComplete(size) ? size : PrescriptionDimensions{};
}

QString FormatPrescriptionDimensions(const PrescriptionDimensions& dimensions)
{
    QStringList items{Format("W=%s", static_cast<char>(dimensions.placement)), Item(u'A', dimensions.width),
                      Item(u'P', dimensions.narrowWidth)};
    for (size_t section = 0; section < dimensions.sections.size(); ++section)
        items << Item(SectionName(section), dimensions.sections[section]);
    items << Item(u'M', dimensions.margin);
    return items.join(u'^');
}

SickLeaveOffsets GetSickLeavePrintOffsets()
{
    return ParseSickLeaveOffsets(ReadSetting("ORGANIZACJA.ZWOLNIENIE_WYMIARY", "USX"));
}

SickLeaveOffsets ParseSickLeaveOffsets(const QString& stored)
{
    // Each offset stands alone: one out of range becomes 0 and the other is kept.
    return {.left = ItemNumber(stored, u'L', -kMostOffset, kMostOffset),
            .top = ItemNumber(stored, u'T', -kMostOffset, kMostOffset)};
}

QString FormatSickLeaveOffsets(const SickLeaveOffsets& offsets)
{
    return Item(u'L', offsets.left) + u'^' + Item(u'T', offsets.top);
}

} // namespace TPF_Gabinet_FunDod
