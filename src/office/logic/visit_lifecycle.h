// The life of a visit (opieka): registered, taken up in the office, closed. Each routine is all or nothing, and joins
// an open transaction. An id of 0 means none.
#pragma once

#include <QDateTime>
#include <QString>

/// opieka.status_gab
namespace VisitStatus {
inline constexpr auto kRegistered = "PO?";
inline constexpr auto kInProgress = "POB";
inline constexpr auto kClosed = "WYP";
} // namespace VisitStatus

/// opieka.r_wizyty
namespace VisitKind {
inline constexpr auto kOrdinary = "P";
inline constexpr auto kHospitalStay = "H";
} // namespace VisitKind

struct NewVisit {
    int patient = 0;
    QString cell = {};
    /// The account of the leading doctor.
    int leadingUser = 0;
    QDateTime start = {};
    QDateTime end = {};
    QString kind = VisitKind::kOrdinary;
    /// "S" with a referral, "B" without.
    QString admissionMode = "B";
    /// Of a hospital stay.
    QString dischargeMode = {};
};

struct BookedVisit {
    int visit = 0;
    int booking = 0;
};

/// The referral that the patient has come with.
struct IncomingReferral {
    QDate date = {};
    int doctor = 0;
    int institution = 0;
    /// typ_zlec
    QString orderingParty = {};
    QString resortCode7 = {};
    QString resortCode8 = {};
    QString diseaseCode = {};
    QString remarks = {};
};

namespace TPF_Gabinet_FunDod {

/// Also enters it in the cell's admission book or, for a hospital stay, in its main book.
int CreateVisit(const NewVisit& visit);

/// The visit that the booking announces. Without a booking, one is made for the logged-on user, of `visitType` and
/// beginning at `start`.
BookedVisit CreateVisitFromAppointment(int booking, int patient, const QDateTime& start = {},
                                       const QString& visitType = {});

/// The logged-on user becomes the leading doctor, and the visit gets the staff defaults that it still lacks.
void OpenVisitInOffice(int visit, int booking = 0, const QString& coupon = {});
/// Reopens it for editing; czy_zamknieta stays as it is.
void SetVisitInProgress(int visit);
void CloseVisit(int visit);
/// Empty when there is no such visit.
QString GetVisitOfficeStatus(int visit);

void MarkVisitCommercial(int visit);
void SetVisitReferralData(int visit, const IncomingReferral& referral);

} // namespace TPF_Gabinet_FunDod
