// Questions about a visit, each answered by one query.
#pragma once

namespace TPF_Gabinet_FunDod {

bool IsVisitCommercial(int visit);
bool IsVisitWithdrawn(int visit);
bool IsVisitExported(int visit);

/// A payment, a bill, or a service billed to a contractor.
bool VisitHasCommercialPayments(int visit);
/// A position that still counts with the payer.
bool VisitHasActiveSettlement(int visit);
bool VisitHasSettlementPositions(int visit);
bool VisitHasConfirmedSettlement(int visit);

/// It realises an entry of a waiting queue.
bool IsVisitOnWaitingList(int visit);
bool IsReferralUsedInContinuation(int visit);
/// A booking that is not cancelled.
bool VisitHasActiveAppointment(int visit);

} // namespace TPF_Gabinet_FunDod
