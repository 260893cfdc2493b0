// The coupon check: a typed or scanned number is taken when it is registered to a patient and the user may see
// coupons of its kind; a used one opens its visit, and a personal one can be registered to the patient of its PESEL.
#include "core/message_box.h"
#include "core/rights.h"
#include "patients/logic/coupons.h"
#include "patients/logic/patient_records.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/visits/coupon_checks.h"
#include "settlement/logic/visits/visit_search.h"

using namespace TPF_RozlNfz_FunDod;

namespace {

constexpr const char* kAnnulled =
    "Podany numer kuponu dotyczy kuponu anulowanego. Nie można uzupełnić danych. Istnieje "
    "możliwość przywrócenia anulowanego kuponu za pomoca funkcji dostępnej w menu.";

constexpr const char* kUsedCoupon = "Podany numer kuponu został już wczesniej wykorzystany i nie może być użyty dla "
                                    "tych danych. Proszę wybrac inny numer kuponu.";

constexpr const char* kNotRegistered =
    "Kupon nie został zarejestrowany. Proszę zarejestrować kupon pacjentowi w oknie danych pacjenta";

} // namespace

void TfRozlUzupelnianieSwiadczen::CheckCouponNumber()
{
    if (couponAccepted_ || (NumbersItself() && !couponKnown_))
        return;
    const QString coupon = GetCouponNumber().trimmed();
    if (coupon.isEmpty())
        return;
    if (visitWithoutCoupon_) {
        if (serviceAuthMode_ != 3)
            CheckCouponOfVisit(coupon);
        return;
    }
    if (VisitCompletion::IsStayCoupon(coupon)) {
        Input("nr_kuponu").Clear();
        TMessageBox::Info(
            "Podany numer kuponu dotyczy realizacji hospitalizacji.\n\rPodgląd danych hospitalizacji jest "
            "możliwy w oknie \"Przegląd wizyt\".");
        SetCouponEntry(true);
        return;
    }
    // The kind decides the right, so it is read before the right is asked.
    dataKind_ = GetCouponDataKind(coupon);
    const CouponState state = GetCouponState(coupon);
    if (!Rights().HasRight(VisitCompletion::CouponRight(dataKind_), Refusal::Shown)) {
        Input("nr_kuponu").Clear();
        SetCouponEntry(true);
        return;
    }
    const std::optional<int> owner = state == CouponState::Valid ? GetCouponPatient(coupon) : std::nullopt;
    LoadPatient(owner ? Variant(*owner) : Variant::Null());
    if (patient_.IsBlank()) {
        if (state == CouponState::Valid)
            TMessageBox::Info(kNotRegistered);
        else if (state == CouponState::Annulled)
            TMessageBox::Info(kAnnulled);
        SetCouponEntry(true);
        return;
    }
    dataKindChoosable_ = dataKind_.isEmpty();
    Input("rodzaj_danych") = dataKind_.isEmpty() ? QString("-") : IsRealisation() ? QString("-") : dataKind_;
    if (!IsRealisation()) {
        SetKeyValue(0, coupon);
        LoadDocumentOrder();
        // The visit that issued the document is the form's, so that the document can be deleted.
        if (orderVisit_ > 0 && GetKeyValue(1).AsInt() != orderVisit_) {
            SetKeyValue(1, orderVisit_);
            RefreshData();
        }
        SetCouponEntry(false);
        return;
    }
    // A used coupon opens its visit: only a visit without coupon is refused one.
    if (const std::optional<int> visit = GetCouponVisit(coupon); visit && GetKeyValue(1).AsInt() != *visit) {
        SetKeyValue(0, coupon);
        SetKeyValue(1, *visit);
        couponKnown_ = true;
        RefreshData();
        OpenVisit();
    }
    SetKeyValue(0, coupon);
    SetCouponEntry(false);
}

void TfRozlUzupelnianieSwiadczen::CouponEntered()
{
    const QString coupon = GetCouponNumber().trimmed();
    if (!couponAccepted_ && !NumbersItself() && !coupon.isEmpty() && !GetCouponPatient(coupon))
        RegisterCoupon();
    else
        CheckCouponNumber();
    if (couponAccepted_)
        Focus("rozp");
}

void TfRozlUzupelnianieSwiadczen::RegisterCoupon()
{
    const QString coupon = GetCouponNumber().trimmed();
    if (VisitCompletion::IsCouponRegistered(coupon)) {
        TMessageBox::Info("Kupon został już zarejestrowany. ");
        Focus("nr_kuponu");
        return;
    }
    if (coupon.size() != 20)
        throw Error("Błędny numer kuponu");
    // Only a valid PESEL is read from a number: one that is wrong, or the zeros, tell the same as none.
    const QString pesel = VisitCompletion::PeselOfCoupon(coupon);
    if (pesel.isEmpty()) {
        TMessageBox::Info(kNotRegistered);
        Focus("nr_kuponu");
        return;
    }
    std::optional<int> patient = FindPatientByPesel(pesel);
    if (!patient) {
        if (!TMessageBox::Question("W kartotece pacjentów nie ma pacjenta o tym numerze PESEL.\r\n\r\nCzy chcesz dodać "
                                   "nowego pacjenta o takim numerze PESEL\r\ni domyślnych pozostałych danych "
                                   "osobowych?"))
            throw Error("Nie można zarejestrować kuponu.");
        if (const int added = TPF_Pacjent_FunDod::InsertPatientFromPesel(pesel); added != 0)
            patient = added;
        else
            throw Error("Nie udało się dodać pacjenta.");
    }
    if (!TKupony::RegisterCouponNumber(coupon, *patient))
        throw Error("Nie udało się zarejestrować kuponu");
    CheckCouponNumber();
}

/// A visit without coupon takes only a usable coupon of its own patient, or a blank one.
void TfRozlUzupelnianieSwiadczen::CheckCouponOfVisit(const QString& coupon)
{
    const std::optional<VisitCompletion::RegisteredCoupon> found = VisitCompletion::FindCoupon(coupon);
    if (!found) {
        SetCouponEntry(true);
        return;
    }
    if (found->status == u"P") {
        SetCouponEntry(!(found->personalisation == u"W" || found->patient == Field("id_pac").AsString()));
        return;
    }
    TMessageBox::Info(found->status == u"A" ? QString(kAnnulled) : QString(kUsedCoupon));
    SetCouponEntry(true);
}

void TfRozlUzupelnianieSwiadczen::SetCouponEntry(bool entry)
{
    couponAccepted_ = !entry;
    Focus(entry ? "nr_kuponu" : "rozp");
    // The accepted coupon starts its visit.
    if (!entry)
        ForEachPart([](VisitFormPart& part) { part.Opened(); });
}
