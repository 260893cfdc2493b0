/*
 * Builds the message description for the payer's dictionaries and turns their number texts into
 * values. Described puts the attributes common to these messages ahead of the caller's own, then
 * chooses which header field, if any, supplies the logged year. The number helpers do not depend
 * on it and differ in how they treat unreadable text: one falls back to zero, the other to null or
 * an error.
 */
#include "payer_import/logic/formats/dictionaries/dictionary_message.h"

#include "data/settings/installation.h"
#include "platform/values/decimal.h"

namespace {

// Reads only the first four characters after trimming, so "2024-03-01" gives 2024; an empty or
// non-numeric start gives null.
Variant YearOf(const QString& text)
{
    bool number = false;
    const int year = text.trimmed().left(4).toInt(&number);
    return number ? Variant(year) : Variant::Null();
}

} // namespace

MessageDescription dictionary_message::Described(LogYear year, std::vector<HeaderAttribute> header)
{
    std::vector<HeaderAttribute> attributes{
        {"komunikat", "typ", &MessageHeader::type},
        {"komunikat", "wersja", &MessageHeader::version, true},
        {"komunikat", "nr-gen", &MessageHeader::generationNo},
        {"komunikat", "czas-gen", &MessageHeader::generationTime},
    };
    attributes.insert(attributes.end(), header.begin(), header.end());
    // Stays empty for any other LogYear, so no "rok" is logged.
    std::vector<LogColumn> columns;
    if (year == LogYear::Generated)
        columns.push_back({"rok", [](const MessageHeader& read) { return YearOf(read.generationTime); }});
    else if (year == LogYear::Header)
        columns.push_back({"rok", [](const MessageHeader& read) { return YearOf(read.year); }});
    return {
        .registeringElement = "komunikat",
        .header = std::move(attributes),
        // The payer's dictionaries are for every provider: the row names our own, and the branch that a message
        // names (LKZ's `oddz-nfz`) is kept where it gives one.
        .adjust =
            [](MessageHeader& read) {
                if (read.senderId.isEmpty())
                    read.senderId = GetDepartmentCode();
                read.recipientId = GetServiceProviderCode();
            },
        .checks = {},
        .logColumns = std::move(columns),
        .unit = "",
        .withoutDuplicateTest = MessageDescription::Always,
    };
}

// Empty, fractional ("12.5") or overflowing text also gives 0, which a caller cannot tell from a
// real zero.
int dictionary_message::WholeNumber(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

// Empty text is null even when strict; "1,5" throws when strict and is null otherwise.
Variant dictionary_message::Number(const QString& text, bool strict)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Variant::Null();
    // The decimal point of XML, and no other.
    if (!trimmed.contains(u',') && !trimmed.contains(u' '))
        if (const std::optional<Decimal> value = Decimal::Parse(trimmed))
            return *value;
    if (strict)
        throw Error("Błąd konwersji (" + text + ")");
    return Variant::Null();
}
