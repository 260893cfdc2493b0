/*
 * Registers the activities that open the visit form and decides with what keys, starting operation
 * and mode it opens. The keys have fixed places: coupon, visit, patient, a flag, and for some
 * openings a booking. Openers that look for a selected visit start with Refresh when there is one
 * and with New when there is none. The param value tells the form which way it was reached, and
 * the callables are the further commands offered with it.
 */
#include "core/activities/activity_data.h"
#include "core/rights.h"
#include "data/settings/installation.h"
#include "settlement/activities.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/visits/bulk_visits.h"

namespace {

using Form = TfRozlUzupelnianieSwiadczen;

// What the form may do in any of these openings; the start operation of each is one of this set.
constexpr Operations kVisitOperations = Op::Refresh | Op::Edit | Op::New | Op::Delete;

/// The coupon activities of the patients' module belong to the payer's coupons alone.
bool UsesPayerCoupons()
{
    return GetAuthorizationKind() == u"1";
}

// Builds the shared command list: four entries, or five with coupon registration. UsesPayerCoupons
// is passed as a function and not called here, so the coupon entries are in the list even where
// the condition would turn them down.
std::vector<TBryCallableActivity> Callables(bool withRegistration)
{
    std::vector<TBryCallableActivity> callables = {{call::kDelete, "Usuń"},
                                                   {call::Tagged(3), "Zbiorczo wizyty wg dat"}};
    if (withRegistration)
        callables.push_back({.code = 1216, .caption = "Rejestruj kupon", .place = Place::Menu, .when = UsesPayerCoupons});
    callables.push_back(
        {.code = 1250, .caption = "&Anulowanie kuponów", .place = Place::Menu, .when = UsesPayerCoupons});
    callables.push_back(
        {.code = 1260, .caption = "&Przywracanie anulowanych kuponów", .place = Place::Menu, .when = UsesPayerCoupons});
    return callables;
}

/// Coupon after coupon, the last saved visit is pasted into the next one.
std::vector<TBryCallableActivity> CouponCompletionCallables()
{
    std::vector<TBryCallableActivity> callables = Callables(false);
    // Inserted after the first entry, so "Usuń" stays in front and the two copy commands precede
    // the bulk one. This relies on Callables returning at least one entry.
    callables.insert(callables.begin() + 1,
                     {{.code = call::Tagged(101), .caption = "Kopiuj dane podstawowe", .shortcut = "F4"},
                      {.code = call::Tagged(102), .caption = "Kopiuj dane z tabelki", .shortcut = "Shift+F4"}});
    return callables;
}

/// A stored visit needs the right to see visits; without one a new visit is made, which needs the right to save.
void OpenSelectedVisit(TBryRunningActivity& activity)
{
    const Variant visit = activity.Selected("OPIEKA/ID_OPI");
    Rights().Require({visit.IsBlank() ? Right::ChangeSettledVisits : Right::ViewVisits});
    // The blank test is the same as the one for the right above, so the right demanded and the
    // starting operation agree: New without a visit, Refresh with one.
    Main<Form>().With({.keys = {activity.Selected("OPIEKA/NR_KUPONU"), visit, activity.Selected("OPIEKA/ID_PAC"), false},
                       .start = visit.IsBlank() ? Op::New : Op::Refresh,
                       .allow = kVisitOperations,
                       .param = Form::kFromVisit})(activity);
}

// Takes the coupon from the input the activity was called with, not from its own selection. Visit
// and patient are passed as null, so the coupon is all the form gets to start from.
void OpenCouponOfCaller(TBryRunningActivity& activity)
{
    Main<Form>().With({.keys = {GetSelectionValue(activity.input, "OPIEKA/NR_KUPONU"), Variant::Null(),
                                Variant::Null(), false},
                       .start = Op::New,
                       .allow = kVisitOperations,
                       .param = Form::kByCoupon})(activity);
}

void OpenVisitOfPatient(TBryRunningActivity& activity)
{
    // A selected coupon calls for the right to view visits even if no visit is selected. The
    // patient is read from the PACJENT branch, unlike in OpenSelectedVisit, which takes the one of
    // the visit.
    const Variant coupon = activity.Selected("OPIEKA/NR_KUPONU");
    if (!coupon.IsBlank())
        Rights().Require({Right::ViewVisits});
    const Variant visit = activity.Selected("OPIEKA/ID_OPI");
    Main<Form>().With({.keys = {coupon, visit, activity.Selected("PACJENT/ID_PAC"), false},
                       .start = visit.IsBlank() ? Op::New : Op::Refresh,
                       .allow = kVisitOperations,
                       .param = Form::kFromPatientVisit})(activity);
}

/// New visits of the patients selected in the calling list, one for each, saved at once; with one patient selected a
/// new visit of that patient.
void OpenVisitsOfSelection(TBryRunningActivity& activity)
{
    Variant::List patients;
    // Gathers the patient ids from the records that the calling list handed over; the result may
    // be empty.
    for (const int patient :
         VisitCompletion::SelectedPatients(activity.input.FindPath(QString(kSourceSelection) + "/records")))
        patients.push_back(patient);
    // A directly selected patient takes precedence and the first of the list is the fallback. With
    // no selection and the list 12, 15, 19 the patient key is 12.
    Variant patient = activity.Selected("pacjent/id_pac");
    if (patient.IsBlank() && !patients.empty())
        patient = patients.front();
    // The flag in the fourth key is true in this opener, while the other openers above pass false.
    // The whole list travels in the extras, apart from the single patient in the keys.
    Main<Form>().With({.keys = {Variant::Null(), Variant::Null(), patient, true,
                                activity.Selected("ter_wydarzenie/id_wydarzenia")},
                       .start = Op::New,
                       .allow = kVisitOperations,
                       .param = Form::kNewVisitForPatient,
                       .extras = {Variant(patients)}})(activity);
}

} // namespace

Activities VisitFormActivities()
{
    // Where keys are given as Sel entries, the empty ones hold places, so that the patient stays
    // third and the booking fifth as in the openers above. Activities 1521 and 1559 name no rights
    // here because their openers ask for them once the selection is known.
    return {
        {.id = 1520,
         .start = StartEntry{Section::Settlement, "Uzupełnianie kuponów", "Rozliczenie wizyty kupon po kuponie"},
         .opens = {Main<Form>({}, Op::New, kVisitOperations, Form::kCouponCompletion)},
         .callables = CouponCompletionCallables()},
        {.id = 1521, .opens = {OpenSelectedVisit}, .callables = Callables(false)},
        // A new visit of the patient, from a booking when one is selected.
        {.id = 1522,
         .rights = {Right::ChangeSettledVisits},
         .opens = {Main<Form>({Sel{}, Sel{}, Sel{"pacjent/id_pac"}, Sel{}, Sel{"ter_wydarzenie/id_wydarzenia"}},
                              Op::New, kVisitOperations, Form::kNewVisitForPatient)},
         .callables = Callables(true)},
        {.id = 1531,
         .rights = {Right::ChangeSettledVisits},
         .opens = {OpenVisitsOfSelection},
         .callables = Callables(true)},
        {.id = 1523, .opens = {OpenCouponOfCaller}, .callables = Callables(true)},
        {.id = 1559, .opens = {OpenVisitOfPatient}, .callables = Callables(true)},
    };
}
