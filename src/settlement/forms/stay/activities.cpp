/*
 * Registers the two activities that open the hospitalisation form, one for a new stay and one for
 * an existing one. Each takes its ids from the activity's data, where a missing one is reported
 * with the given message, and passes them as the form's keys: key 0 the patient, key 1 the stay.
 * Both allow the same operations and offer deletion in the menu.
 */
#include "settlement/activities.h"
#include "core/activities/activity_data.h"
#include "core/activities/callable.h"
#include "core/activities/flow.h"
#include "settlement/forms/stay/stay_form.h"

namespace {

using Form = TfRozlHospitalizacja;

constexpr Operations kStayOperations = Op::Refresh | Op::Edit | Op::New | Op::Delete;

constexpr int kStayData = 1512;

void OpenNewStay(TBryRunningActivity& activity)
{
    const Variant patient = activity.Required("pacjent/id_pac", "NowaHospitalizacja - brak identyfikatora pacjenta.");
    // Key 1 stays null until the form has written the stay and puts the new id there.
    Main<Form>().With({.keys = {patient, Variant::Null()}, .start = Op::New, .allow = kStayOperations})(activity);
}

void OpenStay(TBryRunningActivity& activity)
{
    const Variant patient =
        activity.Required("pacjent/id_pac", "PokazDaneHospitalizacji - brak identyfikatora pacjenta.");
    const Variant stay = activity.Required("opieka/id_opi", "PokazDaneHospitalizacji - brak identyfikatora opieki.");
    Main<Form>().With({.keys = {patient, stay}, .start = Op::Refresh, .allow = kStayOperations})(activity);
}

std::vector<TBryCallableActivity> Callables()
{
    return {{.code = call::kDelete, .caption = "Usuń hospitalizację", .place = Place::Menu}};
}

} // namespace

Activities StayFormActivities()
{
    return {
        {.id = 1511, .opens = {OpenNewStay}, .callables = Callables()},
        {.id = kStayData, .opens = {OpenStay}, .callables = Callables()},
    };
}
