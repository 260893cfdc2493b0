// The visits of one bulk save of the visit form: one for each chosen day, and with a selection of patients one for
// each patient on each day.
#pragma once

#include "settlement/logic/visits/visit_writes.h"

class TStructuredData;

namespace VisitCompletion {

/// Patient by patient, each day in its order, every visit at `time` of its day. A patient listed twice comes once;
/// without patients (or with 0) the visits wait for the form's patient.
std::vector<TWizyta> VisitsByDates(const std::vector<QDate>& days, QTime time, const std::vector<int>& patients);

/// The patients of the records ("records/*/id_pac") that the form was started for, in their order.
std::vector<int> SelectedPatients(const TStructuredData* records);

} // namespace VisitCompletion
