// What the booking and the registration dialogs share about a list of slots: the order of its columns (by the hour
// for a visit type booked for an hour of the day, else by the number in the queue of the day), and the durations that
// a visit of the type may take.
#pragma once

#include "forms/controls/list_item.h"
#include "platform/values/variant.h"

#include <QDate>

#include <optional>

class DataGrid;
class TtvComboBox;

void OrderSlotColumns(DataGrid& grid, bool byHour);

/// The short, typical and long durations of the visit type, after an empty first item.
struct SlotDurations {
    ListItems items{{"", ""}};
    /// Empty when the type is not known.
    std::optional<bool> byHour;
};
SlotDurations ReadSlotDurations(const Variant& visitType);

/// The average visit time of the staff member's first schedule entry of the day for the visit type; Null without one.
Variant AverageVisitTime(const QString& staff, const Variant& visitType, QDate day);

/// Shows `average` in the combo of durations (its item, or the empty one for a length that it does not offer), or the
/// typical duration when there is no average. Gives the minutes to store; none when the combo has no durations.
std::optional<int> ShowDuration(TtvComboBox& combo, const Variant& average);
