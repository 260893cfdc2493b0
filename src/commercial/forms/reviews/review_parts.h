// What the reviews of commercial visits share: the year and month above the list, and the list of visits.
#pragma once

#include "platform/ui/element.h"

class TtvSluComboBox;

namespace review_parts {

/// "Rok:" and "Miesiąc:", starting at today's.
ui::Element YearAndMonth(TtvSluComboBox*& year, TtvSluComboBox*& month, Event<void()> changed);
void ShowThisMonth(TtvSluComboBox& year, TtvSluComboBox& month);

/// The patient, the PESEL, the day, the performer and the cell of each visit.
ui::Element VisitsGrid(const QString& empty);

} // namespace review_parts
