/*
 * Sets up four activities around lists that belong to a visit or a patient. Referrals and
 * prescriptions go below the caller's screen through BelowCallersScreen, while visits and empty
 * coupons go below the patient register opened by kRegister. The lower list follows the row
 * selected above it, and the returns say which finished activities refresh which half.
 */
#include "settlement/activities.h"

#include "core/activities/activity_data.h"
#include "data/settings/installation.h"
#include "patients/forms/register/patient_register.h"
#include "settlement/forms/patient_lists/patient_lists.h"

namespace {

constexpr int kVisitForm = 1521;

/// The patients' coupon activities belong to an installation that settles coupons.
bool UsesCoupons()
{
    const QString kind = GetAuthorizationKind();
    return kind == u"1" || kind == u"2";
}

// Kind "1" passes both tests and kind "2" only the one above, so under "2" a coupon can be
// registered but "Drukuj kupon" is not offered.
bool UsesPayerCoupons()
{
    return GetAuthorizationKind() == u"1";
}

/// The list shows below the screen that the user came from, whose visit and patient stay at hand; without one it is
/// the screen itself.
template <class List>
void BelowCallersScreen(TBryRunningActivity& activity)
{
    // With no form to borrow, the list takes the main place and gets its visit from OPIEKA/ID_OPI.
    if (!activity.caller || !activity.caller->mainForm) {
        Main<List>({Sel{"OPIEKA/ID_OPI"}}, Op::Refresh, Op::Refresh)(activity);
        activity.callables.push_back({kVisitForm, "Dane szczegółowe"});
        return;
    }
    // The caller's form has to be in place before Lower opens the list, which follows the visit
    // selected there.
    activity.mainForm = activity.caller->mainForm;
    Lower<List>({}, Op::Refresh, Op::Refresh)(activity);
    activity.callables.push_back({kVisitForm, "Dane wizyty"});
    activity.callables.push_back({1203, "Dane pacjenta"});
    // The same code is offered a second time, now bound to the list instead of the caller's
    // screen. The list is in extraForms only after Lower has run, so this line cannot move above
    // that call.
    activity.callables.push_back({.code = kVisitForm, .caption = "Dane szczegółowe", .form = activity.extraForms[0].get()});
}

/// The patient register, the one that the user came from when it is one.
const Step kRegister =
    SharedMain<TfPacjenciKartoteka>({Sel{"pacjent/id_pac"}}, Op::Refresh, Op::Refresh | Op::Delete);

std::vector<TBryCallableActivity> RegisterCallables(bool withEmptyCoupons)
{
    std::vector<TBryCallableActivity> callables = {
        {1202, "Nowy pacjent", Place::Bar, "F7"},
        {1203, "Dane pacjenta"},
        {call::kDelete, "&Usuń pacjenta", Place::Menu},
        {1220, "&Scalanie pacjentów", Place::Menu},
        {.code = 1240, .caption = "&Wydruk wolnych kuponów", .place = Place::Menu, .when = UsesCoupons},
        {.code = 1215, .caption = "Drukuj kupon", .when = UsesPayerCoupons},
        {.code = 1216, .caption = "Rejestruj kupon", .when = UsesCoupons},
    };
    // The empty coupons activity passes false, so that it does not offer to open itself.
    if (withEmptyCoupons)
        callables.push_back({.code = 1534, .caption = "Puste kupony", .when = UsesCoupons});
    return callables;
}

} // namespace

Activities PatientListActivities()
{
    // Work on visits, stays or coupons reloads only the lower list; an edit of the patient's data
    // under 1532 reloads the register.
    return {
        {.id = 1527, .opens = {BelowCallersScreen<TfROZLSkierowaniaWizyty>}},
        {.id = 1528, .opens = {BelowCallersScreen<TfROZLReceptyWizyty>}},
        {.id = 1532,
         .rights = {Right::ViewVisits},
         .start = StartEntry{Section::Settlement, "Pacjenci", "Kartoteka pacjentów z wizytami wybranego pacjenta"},
         .opens = {kRegister, Lower<TfROZLWizytyPacjenta>({}, Op::Refresh, Op::Refresh)},
         .callables = RegisterCallables(true),
         .lowerCallables = {{1522, "Nowa wizyta", Place::Bar, "Shift+F7"},
                            {1531, "Nowe wizyty zbiorczo", Place::Bottom},
                            {1511, "Nowa hospitalizacja"},
                            {1513, "Dane"}},
         .returns = {{{1521, 1531, 1522, 1523, 1534, 1511, 1512, 1513, 1520}, RefreshLower()},
                     {{1203}, RefreshMain()}}},
        {.id = 1534,
         .opens = {kRegister, Lower<TfROZLPusteKupony>({}, Op::Refresh, Op::Refresh)},
         .callables = RegisterCallables(false),
         .lowerCallables = {{1523, "Wybierz"}, {call::Tagged(1), "Usuń zaznaczone"}},
         .returns = {{{1215, 1216, 1250, 1260, 1521, 1522, 1523}, RefreshLower()}}},
    };
}
