// What the visit completion form writes when it saves or deletes a visit: the visit row with its coupon, diagnoses and
// booking, the positions (also repeated for each visit of a bulk save), and the deletes. Every routine joins the one
// transaction of the form's save.
#pragma once

#include "core/right.h"
#include "office/logic/diagnoses.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "platform/values/variant.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace VisitCompletion {

/// One visit of a save: the form's own, or one of a bulk save.
struct TWizyta {
    int visit = 0;
    int patient = 0;
    QString coupon = {};
    /// Of a bulk save by dates; null otherwise.
    QDateTime date = {};
    /// Made by this save: nothing else refers to it yet.
    bool created = false;
};

/// The save writes the patient's entitlements and payer's branch as they then stand.
TWizyta VisitForPatient(int patient, const QString& coupon, int visit = 0, const QDateTime& date = {});

/// The right that a coupon of this data kind needs: a prescription, a referral, or anything else a realisation.
Right CouponRight(const QString& dataKind);

/// The ordering data of the coupon; -1 in `institution` is the own institution. The ordering person is a staff member
/// for a realisation and a user for a prescription or a referral.
struct OrderData {
    /// The stored prescription or referral, null for a new one.
    Variant document = Variant::Null();
    QDate date = {};
    Variant institution = {};
    QString orderingParty = {};
    Variant orderingPerson = {};
    QString cell = {};
    QString resortCode7 = {};
    QString resortCode8 = {};
};

/// The main diagnosis and the three coexisting ones, in this order.
using Diagnoses = std::array<QString, 4>;

/// The visit panel as it is to be stored.
struct VisitPanel {
    QString kind = {};
    QString cell = {};
    QDateTime start = {};
    QDateTime end = {};
    int leadingUser = 0;
    /// tryb_przyj_skier: B and K have no referral, Q continues that of the visit `continuedVisit`.
    QString admissionMode = "B";
    QString ambulatoryMode = {};
    QString serviceCode = {};
    QString serviceSubtype = {};
    QString serviceVersion = {};
    QString pozContract = {};
    Variant dayCount = {};
    bool lifeSaving = false;
    bool exported = false;
    Variant otherDocument = {};
    Variant continuedVisit = {};
    Variant session = {};
    QString entitlementsPo = {};
    QString entitlement = {};
};

/// Where the save stands.
struct SaveContext {
    /// The form's visit before the save, 0 for a new one.
    int formVisit = 0;
    /// The form's coupon before the save.
    QString formCoupon = {};
    int booking = 0;
    /// Each visit is moved this many minutes after the one before (bulk over patients).
    int minutesApart = 0;
};

/// Creates the visits that do not exist yet and fills in their ids.
void CreateMissingVisits(std::vector<TWizyta>& visits, const VisitPanel& panel, int minutesApart);

/// The visit's start and end, as the save stores them.
std::pair<QDateTime, QDateTime> VisitTimes(const TWizyta& visit, const VisitPanel& panel, int index, int minutesApart);

/// Stores the realisation for every visit: the visit, its coupon, the admission book's year, the diagnoses and the
/// booking. Raises when the coupon is used by another visit, or when the booking was realised meanwhile.
void WriteRealisation(const std::vector<TWizyta>& visits, const VisitPanel& panel, const OrderData& order,
                      const Diagnoses& previous, const Diagnoses& present, const SaveContext& context);

/// The visit's own final diagnoses as stored.
Diagnoses StoredDiagnoses(int visit);

/// The entries that change the stored diagnoses. For a visit that the form has only attached to (it already existed
/// but the form had not opened it) the stored codes are the previous ones.
std::vector<TRozpoznanie> DiagnosisChanges(int visit, const Diagnoses& previous, const Diagnoses& present,
                                           bool attached);

/// A booking that another desk has realised meanwhile is refused.
void ClaimBooking(int booking);

/// Writes one changed position of the form; a row left with nothing but the defaults is dropped. In a bulk save a new
/// or changed position is inserted once for each visit, recalculated for that visit's date and filled for that
/// visit's patient. `patient` is the one the form filled the record for.
void SavePosition(RowUpdate& change, const std::vector<TWizyta>& visits, bool bulk, bool byDates, int patient);

/// The position was made for a dental service of the visit, which goes with it.
bool IsDentalServicePosition(int visit, const Variant& position);

/// Makes the coupon usable again, without data kind.
void ReleaseCoupon(const QString& coupon);

/// What a prescription or a referral coupon is written with.
struct CouponDocument {
    OrderData order = {};
    int patient = 0;
    /// The visit that issued it.
    int visit = 0;
    QString coupon = {};
    QString payerBranch = {};
    QString diagnosis = {};
};

/// The visit that issues a prescription or a referral: of kind X, on the day of the order, by the ordering user.
int CreateIssuingVisit(int patient, const OrderData& order);

/// Stores the prescription of the coupon. A new one takes the coupon ("R") for the issuing visit, which becomes one
/// of the own institution's orders.
void WritePrescription(const CouponDocument& document);
/// The same for a referral; its coupon becomes "Z", given with a referral.
void WriteReferral(const CouponDocument& document);

/// Deletes the document and frees its coupon; the visit that issued it stays.
void DeletePrescriptionOrder(const Variant& document, const QString& coupon);
void DeleteReferralOrder(const Variant& document, const QString& coupon);

enum class DeleteResult { Deleted, Withdrawn, Kept };

/// Deletes a visit that the payer cannot know of and that has no positions, releasing its coupon and its bookings;
/// withdraws any other. Kept when the withdrawal was refused or declined.
DeleteResult DeleteVisitData(int visit, const QString& coupon);

} // namespace VisitCompletion
