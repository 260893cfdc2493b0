// The office's share in merging two records of one patient.
#pragma once

namespace TPF_Gabinet_FunDod {

/// No two of their active visits in one cell overlap in time.
bool CarePeriodsDoNotOverlap(int firstPatient, int secondPatient);

/// Moves the visits, referrals, prescriptions, sick notes and bookings.
void MovePatientRecords(int targetPatient, int sourcePatient);

} // namespace TPF_Gabinet_FunDod
