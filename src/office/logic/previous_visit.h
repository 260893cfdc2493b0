// What was found at the patient's previous active visit in the same cell. Without one, everything is empty.
#pragma once

#include "office/logic/diagnoses.h"

namespace TPF_Gabinet_FunDod {

int GetPreviousVisitInCell(int visit);
/// The final ones, the main diagnosis first.
std::vector<TRozpoznanie> GetPreviousVisitDiagnoses(int visit);
QString GetPreviousVisitInterview(int visit);
QString GetPreviousVisitExamination(int visit);

} // namespace TPF_Gabinet_FunDod
