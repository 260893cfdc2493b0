// The rules of a sick note that need no screen: its period, the chain of notes for one illness, collisions with other
// notes, and the insured person's document as the paper form asks for it.
#pragma once

#include "platform/values/variant.h"

#include <QDate>
#include <QString>

#include <optional>

namespace SickNote {

/// zwol_lekar.status
inline constexpr auto kToWriteOut = "G";
inline constexpr auto kWrittenOut = "W";

struct Period {
    QDate start;
    QDate end;
    std::optional<int> days;

    bool operator==(const Period&) const = default;
};

enum class PeriodPart { Start, End, Days };

/// The first edition: a value just set (not emptied) in `changed` makes the third part follow from the other two.
Period CompletePeriod(Period period, PeriodPart changed);
/// The second edition has no field for the days: they follow from the dates, or are empty.
std::optional<int> DaysBetween(QDate start, QDate end);

/// This note's days plus those of the notes for the same illness that end right before it, one after another.
/// Empty when the start, the days or the code is missing.
std::optional<int> ContinuousDays(int patient, const QString& code, QDate start, std::optional<int> days,
                                  const Variant& note);

struct Collision {
    QDate start;
    QDate end;
};

/// A note of the patient from another visit, for the same illness, whose period covers the whole of this one.
std::optional<Collision> FindCollision(int patient, const Variant& visit, const QString& code, QDate start, QDate end,
                                       const Variant& note);

struct Document {
    QString number;
    /// First edition: "1" NIP, "2" identity card, "3" passport. Second edition: "1" NIP, "2" passport.
    QString kind;

    bool operator==(const Document&) const = default;
};

Document InsuredDocument(int edition, const QString& pesel, const QString& nip, const QString& idCard,
                         const QString& passport);

/// "1234567890" as "123-456-78-90"; other texts as they are.
QString FormatNip(const QString& nip);

} // namespace SickNote
