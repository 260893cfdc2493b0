// When a visit or stay is saved, the patient may be waiting in a queue of the same cell for this very service.
#pragma once

#include <QDateTime>

#include <vector>

namespace TPF_RozlNfz_FunDod {

/// The entries that the visit realises, chosen by the installation's rule or by the user; the caller marks them.
/// `event` is the visit's schedule event, 0 when it has none.
std::vector<int> OfferWaitingListRealisation(int patient, const QString& cell, const QDateTime& date, int event);

} // namespace TPF_RozlNfz_FunDod
