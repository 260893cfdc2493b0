// The visits of one bulk save of the visit form: one for each chosen day, and with a selection of patients one for
// each patient on each day.
#pragma once

#include "settlement/logic/visits/visit_writes.h"

namespace VisitCompletion {

/// Patient by patient, each day in its order, every visit at `time` of its day. A patient listed twice comes once;
/// without patients (or with 0) the visits wait for the form's patient. Entitlements are read in one statement.
std::vector<TWizyta> VisitsByDates(const std::vector<QDate>& days, QTime time, const std::vector<int>& patients);

} // namespace VisitCompletion
