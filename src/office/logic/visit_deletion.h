// Taking a visit back. One that the payer may know of is only withdrawn (czy_aktualna); any other is deleted with all
// that hangs on it.
#pragma once

#include <QString>

#include <vector>

namespace TPF_Gabinet_FunDod {

/// Why the visit may not be deleted; empty when it may.
QString VisitDeletionRefusal(int visit);
bool CanDeleteVisit(int visit);

/// False when payments or settlement hold the visit, or the user does not confirm.
bool WithdrawVisit(int visit);
/// Raises the refusal. The visit's bookings must have been released before.
void DeleteVisit(int visit);

/// Deletes the visit together with its unexported positions, and releases its bookings. False when it is skipped, and
/// then nothing has changed.
bool DeleteVisitStep(int visit);
/// Gives how many were deleted.
int DeleteVisitsWithSettlement(const std::vector<int>& visits);

} // namespace TPF_Gabinet_FunDod
