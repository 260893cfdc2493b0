// The text of a date-time picker: its sections, typing into them, and stepping the one under the caret.
#pragma once

#include <QDateTime>

#include <vector>

enum class DateKind { Date, Time, DateTime };
enum class DatePart { Year, Month, Day, Hour, Minute };
enum class DateStep { Up, Down, Lowest, Highest };

/// A step carries into the larger parts; a day that the new month lacks becomes its last one.
/// The result may lie outside the years 1 to 9999.
QDateTime Stepped(const QDateTime& moment, DatePart part, DateStep step);

/// Follows the order and the separator of the short date format, with every section at its full width.
class DateMask {
public:
    explicit DateMask(DateKind kind);

    /// "rrrr-mm-dd"
    QString Prompt() const;
    int Length() const { return int(Prompt().size()); }
    QString Text(const QDateTime& moment) const;
    /// Invalid for a text that is none. Leading zeros and a trailing time may be left out, and two digits name a year
    /// from 1950 to 2049. The parts that the mask lacks come from `base`.
    QDateTime Parse(const QString& text, const QDateTime& base) const;
    /// Puts the separators into digits typed in a run, and makes any typed separator the right one.
    QString Punctuated(const QString& text) const;
    DatePart PartAt(int caret) const;

private:
    struct Section {
        DatePart part;
        QString separatorBefore;
    };

    std::vector<Section> sections_;
};
