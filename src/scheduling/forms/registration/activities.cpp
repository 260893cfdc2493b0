/*
 * Defines the activities that open, correct and withdraw a registration, with their rights,
 * opening steps and callable subactivities. A new registration first settles the patient and,
 * where possible, a booking, gives notice of missing papers and then opens TfTerRejestracja with
 * these as keys. A withdrawal opens no form: it asks, undoes the bookings, deletes the visit and
 * hands back id_wyd. The registration dialog calls the same withdrawal and takes id_wyd in the
 * output as the sign that it was carried out.
 */
#include "scheduling/forms/registration/activities.h"

#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/logic/visit_deletion.h"
#include "patients/logic/patient_facts.h"
#include "platform/postgres/database_error.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/registration/registration_dialog.h"
#include "scheduling/logic/bookings.h"

using namespace booking_activity;
using namespace booking_path;

namespace {

constexpr Switch InformOfMissingAuthorisation = TPF_SysAdmin_FunDod::IsRegInfoMissingAuthorisation;
constexpr Switch InformOfMissingRepresentative = TPF_SysAdmin_FunDod::IsRegInfoMissingEntitlement;

// Serves as the condition of the three coupon callables, which thus depend on the installation's
// authorisation kind being "1" or "2".
bool CouponsAreKept()
{
    const QString kind = GetAuthorizationKind();
    return kind == "1" || kind == "2";
}

// Turns a selection without a value into a plain empty Variant, so that a key built from it reads
// as not given.
Variant Given(const TBryRunningActivity& activity, const QString& path)
{
    const Variant value = activity.Selected(path);
    return value.HasValue() ? value : Variant();
}

void RegisterVisit(TBryRunningActivity& activity)
{
    Variant patient = Given(activity, kPatient);
    Variant booking = Given(activity, kBooking);
    // Nothing can be registered without a patient, so leaving the dictionary without a choice
    // aborts the activity.
    if (!patient.HasValue()) {
        const auto chosen = Slu().ChooseItem(booking_dict::kPatients);
        if (!chosen)
            throw Abort();
        patient = chosen->code.toInt();
    }
    // The choice is offered when the patient has an event with status 'P' that starts today or
    // later. current_date compares as midnight, so a booking for earlier this morning still
    // counts. If the choice ends without a simple id_wyd, the registration goes on without a
    // booking.
    if (!booking.HasValue() && Flow().CanStart(kChoosePatientBooking) &&
        db::Exists(R"sql(
            SELECT 1 FROM ter_wydarzenie WHERE id_pac = :0 AND status = 'P' AND dt_pocz >= current_date)sql",
                   patient)) {
        const TStructuredData chosen =
            Flow().CallActivity(kChoosePatientBooking, CreateActivityInput({{kPatient, patient}}));
        if (chosen.IsSimple() && chosen.IsNamed("id_wyd"))
            booking = chosen.GetValue();
    }
    // Neither notice stops the registration. The setting is tested first, so the patient is not
    // looked up when the notice is switched off.
    if (InformOfMissingAuthorisation() && !TPF_Pacjent_FunDod::HasCurrentAuthorisations(patient.AsInt()))
        TMessageBox::Info("Brak złożonego upoważnienia do uzyskania informacji o stanie zdrowia i/lub do dostępu do "
                          "dokumentacji medycznej.\r\n\r\nMożesz wydrukować dokument z menu \"Druk\".");
    if (InformOfMissingRepresentative() && TPF_Pacjent_FunDod::LacksLegalRepresentative(patient.AsInt()))
        TMessageBox::Info("Brak danych przedstawiciela ustawowego dla pacjenta poniżej 18 roku życia.");
    // The dialog takes its keys by position. The first is empty because no event is registered
    // yet; the booking has a place of its own, from which the dialog loads its values.
    Main<TfTerRejestracja>().With({.keys = {Variant(), patient, booking, Given(activity, kResource),
                                            Given(activity, kVisitType), Given(activity, kPlace)},
                                   .start = Op::New,
                                   .allow = Op::Refresh | Op::Edit})(activity);
}

void Withdraw(TBryRunningActivity& activity)
{
    const int visit = activity.Required(kVisit, "WycofajRejestracje - brak identyfikatora opieki.").AsInt();
    if (!TMessageBox::Question("Czy na pewno chcesz wycofać rejestrację?"))
        throw Abort();
    int booking = 0;
    try {
        // Both steps share one transaction, so a failed deletion also takes back the undoing of
        // the bookings.
        db::InTransaction([&] {
            booking = TPF_Rezerwacje_FunDod::UndoVisitBookings(visit);
            TPF_Gabinet_FunDod::DeleteVisit(visit);
        });
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można wycofać rejestracji.", "Błąd");
        throw Abort();
    }
    // Set after the transaction, so a declined question or a database error leaves no id_wyd for
    // the caller to act on.
    activity.output = {"id_wyd", booking};
}

Activity Registration(int id)
{
    std::vector<TBryCallableActivity> callables{
        {kPrintCoupon, "Drukuj kupon", Place::Bar, {}, {}, {}, CouponsAreKept},
        {kRegisterCoupon, "Rejestruj kupon", Place::Bar, {}, {}, {}, CouponsAreKept},
        {call::Tagged(tag::kBlankCoupons), "Puste kupony", Place::Bar, {}, {}, {}, CouponsAreKept},
        {call::Tagged(tag::kRegistrationReferral), "Dane skierowania"},
        {1238, "Oświadczenie/upoważnienie (A4)", Place::Print},
        {1239, "Oświadczenie/upoważnienie (A5)", Place::Print},
        {1241, "Zgoda na badanie (A4)", Place::Print},
        {1242, "Zgoda na badanie (A5)", Place::Print},
    };
    return {.id = id, .rights = {Right::RegisterVisits}, .opens = {RegisterVisit}, .callables = std::move(callables)};
}

} // namespace

Activities RegistrationActivities()
{
    // In a correction the selection kBooking supplies the first key, the event already registered,
    // while RegisterVisit leaves that key empty and passes the booking third. Both selections of
    // the correction carry a message for the case that they are absent.
    return {
        Registration(kNewRegistration),
        Registration(kRegistration),
        {.id = kCorrectRegistration,
         .rights = {Right::RegisterVisits, Right::ViewPatients},
         .opens = {Main<TfTerRejestracja>({Sel{kBooking, "KorektaDanychRejestracji - brak identyfikatora wydarzenia."},
                                           Sel{kPatient, "KorektaDanychRejestracji - brak identyfikatora pacjenta."}},
                                          Op::Refresh, Op::Refresh | Op::Edit)},
         .callables = {{call::Tagged(tag::kRegistrationReferral), "Dane skierowania"}}},
        {.id = kWithdrawRegistration, .rights = {Right::RegisterVisits, Right::ViewPatients}, .opens = {Withdraw}},
    };
}
