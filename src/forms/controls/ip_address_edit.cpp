/*
 * Edits an address whose only store is the text itself, from which the number is worked out on
 * demand. While the user types, Admits checks the form alone; Settle then checks the ranges and
 * writes out all four parts. Display merges a given text into the present address.
 */
#include "forms/controls/ip_address_edit.h"

#include "platform/values/error.h"
#include "platform/values/format.h"

#include <QRegularExpression>

namespace {

constexpr int kParts = 4;

QStringList PartsOf(quint32 address)
{
    QStringList parts;
    for (int shift = 24; shift >= 0; shift -= 8)
        parts.append(QString::number(address >> shift & 0xFF));
    return parts;
}

} // namespace

quint32 IPStringToAddress(const QString& text)
{
    quint32 address = 0;
    for (int index = 0; index < kParts; ++index)
        address = (address << 8) + text.section('.', index, index).toUInt();
    return address;
}

TIPAddressControl::TIPAddressControl()
{
    SetColumns(14);
}

QString TIPAddressControl::IPAddress() const
{
    return text().isEmpty() ? QString() : PartsOf(Address()).join('.');
}

void TIPAddressControl::SetAddress(quint32 address)
{
    ShowText(PartsOf(address).join('.'));
}

void TIPAddressControl::SetPart(int index, int value)
{
    // Comes before any change, and also raises for an index outside 0 to 3, so parts[index]
    // exists.
    CheckRange(index, value);
    QStringList parts = PartsOf(Address());
    parts[index] = QString::number(value);
    SetValue(parts.join('.'));
}

void TIPAddressControl::Display(const Variant& value)
{
    QStringList parts = PartsOf(Address());
    const QStringList given = value.AsString().split('.').mid(0, kParts);
    for (int index = 0; index < given.size(); ++index) {
        bool isNumber = false;
        const int part = given[index].toInt(&isNumber);
        if (!isNumber || part < ranges[size_t(index)].lowerLimit || part > ranges[size_t(index)].upperLimit)
            return ShowText({});
        parts[index] = QString::number(part);
    }
    ShowText(parts.join('.'));
}

void TIPAddressControl::Settle()
{
    for (int index = 0; index < kParts && !text().isEmpty(); ++index)
        CheckRange(index, text().section('.', index, index).toInt());
    ShowText(IPAddress());
}

bool TIPAddressControl::Admits(QString& proposed) const
{
    // Unfinished texts such as 10.. have to pass, or nothing could be typed; 999 passes too and
    // waits for Settle.
    static const QRegularExpression address(R"(^\d{0,3}(\.\d{0,3}){0,3}$)");
    return address.match(proposed).hasMatch();
}

void TIPAddressControl::CheckRange(int index, int value) const
{
    const TIPAddrRange& range = ranges.at(size_t(index));
    // The numbers are written in hexadecimal: 300 against 0 to 255 reads $12c, $0 and $ff.
    if (value < range.lowerLimit || value > range.upperLimit)
        throw Error(Format("$%x nie zawiera się w zakresie $%x..$%x", value, range.lowerLimit, range.upperLimit));
}
