// The searches of the visit completion form for visits that a new one may have to complete instead.
#pragma once

#include <QDate>

namespace VisitCompletion {

/// The one current visit of the doctor (a user) for the patient that starts on that day; 0 when there is none, -1
/// when there are several.
int FindDoctorVisitOnDay(int patient, int doctor, const QDate& day);

/// Whether another visit than `visit` has the coupon.
bool IsCouponUsedByVisit(const QString& coupon, int visit = 0);

} // namespace VisitCompletion
