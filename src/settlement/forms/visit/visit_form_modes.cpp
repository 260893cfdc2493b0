// When the controls and the actions of the visit form are open. Each is a condition that the window asks again after
// every batch of events: it reads the form's state and sends no statement, so typing costs nothing else. What needs
// the database (the overlapping visit of the choice) is read when the values that it depends on change.
#include "settlement/forms/visit/visit_form.h"

#include "settlement/logic/visits/visit_search.h"

/// The coupon was accepted, or the visit has none yet, or the patients selected get theirs at the save; and the visit
/// is not withdrawn.
bool TfRozlUzupelnianieSwiadczen::PagesOpen() const
{
    return (couponAccepted_ || visitWithoutCoupon_ || bulkForSelection_) && !visitWithdrawn_;
}

/// The visit continues the referral of an earlier visit.
bool TfRozlUzupelnianieSwiadczen::QMode() const
{
    return Field("tryb_przyj_skier").AsString() == u"Q";
}

/// The positions were settled for the visit's cell; a booked visit keeps the booking's.
bool TfRozlUzupelnianieSwiadczen::CellLocked() const
{
    return (!positions_.IsEmpty() && !Field("idk_jos").IsBlank()) || visitHasAppointment_;
}

bool TfRozlUzupelnianieSwiadczen::DefaultCellLocked()
{
    return !positions_.IsEmpty() && !Field("idk_jos").IsBlank() &&
           Field("idk_jos").AsString() == Input("dom_jos").AsString();
}

bool TfRozlUzupelnianieSwiadczen::StartLocked() const
{
    return bulkByDates_ || visitHasAppointment_;
}

bool TfRozlUzupelnianieSwiadczen::EndLocked() const
{
    return oneDayVisitsOnly_ || StartLocked();
}

/// A continued referral keeps the ordering data of the visit that it continues.
bool TfRozlUzupelnianieSwiadczen::OrderingLocked() const
{
    return QMode() && IsRealisation();
}

bool TfRozlUzupelnianieSwiadczen::InstitutionLocked() const
{
    return OrderingLocked() || dataKind_ == u"Z";
}

/// A prescription or a referral is all ordering data; a realisation has them when the patient came with a referral.
bool TfRozlUzupelnianieSwiadczen::OrderPageOpen() const
{
    if (!PagesOpen())
        return false;
    if (!IsRealisation())
        return true;
    const QString admission = Field("tryb_przyj_skier").AsString();
    return admission == u"S" || admission == u"Q";
}

bool TfRozlUzupelnianieSwiadczen::PozVisit() const
{
    return Field("r_wizyty").AsString() == u"P";
}

bool TfRozlUzupelnianieSwiadczen::RescueVisit() const
{
    return Field("r_wizyty").AsString() == u"R";
}

/// The diagnosis is required of every visit but a POZ one, and of a referral; never of a prescription.
bool TfRozlUzupelnianieSwiadczen::DiagnosisMarked() const
{
    if (dataKind_ == u"R")
        return false;
    return dataKind_ == u"Z" || !PozVisit();
}

/// Where the number is the form's own, the patient is chosen on the form.
bool TfRozlUzupelnianieSwiadczen::PatientPickerShown() const
{
    if (serviceAuthMode_ == 3)
        return !couponKnown_ && !visitWithoutCoupon_ && GetKeyValue(2).IsBlank();
    // A new visit for a patient is opened with its patient; the coupon printed for it is a new one.
    return (serviceAuthMode_ == 2 || printOnCoupon_) && Param() == kNewVisitForPatient && GetKeyValue(2).IsBlank();
}

bool TfRozlUzupelnianieSwiadczen::VisitChoiceOffered() const
{
    return !IsBulk() && patient_.HasValue() && serviceAuthMode_ == 1 && overlappingVisit_;
}

/// For a prescription or a referral the days are those of the order.
void TfRozlUzupelnianieSwiadczen::UpdateVisitChoice()
{
    overlappingVisit_ = false;
    if (IsBulk() || patient_.IsBlank() || serviceAuthMode_ != 1 || !HasRow() || Field("dt_od").IsBlank())
        return;
    VisitCompletion::VisitDays days{.from = Field("dt_od").AsDateTime(), .to = Field("dt_opi_do").AsDateTime()};
    if (!IsRealisation()) {
        const QDateTime ordered = Input("data_zlec").AsDate().startOfDay();
        days = {.from = ordered, .to = ordered, .realisation = false};
    }
    overlappingVisit_ = VisitCompletion::FindOverlappingVisit(patient_.AsInt(), days);
}

bool TfRozlUzupelnianieSwiadczen::HasAttachedVisit() const
{
    return IsRealisation() ? !Field("id_opi").IsBlank() : orderVisit_ != 0;
}
