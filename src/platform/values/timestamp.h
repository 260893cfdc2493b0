// Dates and times as the database keeps them: a reading of the wall clock, without a zone, to the microsecond.
#pragma once

#include <QDateTime>

#include <compare>

/// What a Variant keeps of a time stamp, so that one read from the database is written back unchanged.
/// Everyday code works with QDateTime.
struct Timestamp {
    static constexpr qint64 kMicrosPerDay = 86'400'000'000;

    /// Since the start of Julian day 0.
    qint64 micros = 0;

    static Timestamp From(QDate date, QTime time = {});
    QDate Date() const;
    QTime Time() const;
    QDateTime ToDateTime() const { return {Date(), Time()}; }

    auto operator<=>(const Timestamp&) const = default;
};

/// A stretch of time from `from` up to `to`.
struct Period {
    QDateTime from;
    QDateTime to;

    /// From the start of `first` to the midnight that ends `last`.
    static Period Days(QDate first, QDate last);
    static Period Day(QDate day) { return Days(day, day); }

    /// By the wall clock, so that a day on which the clocks change has 1440 as well.
    int Minutes() const;
    bool Contains(const Period& other) const { return from <= other.from && other.to <= to; }
    /// Periods that only touch do not overlap.
    bool Overlaps(const Period& other) const { return from < other.to && other.from < to; }

    bool operator==(const Period&) const = default;
};

/// Moves the hands of the wall clock, whatever summer time does meanwhile.
QDateTime AddMinutes(const QDateTime& moment, int minutes);
