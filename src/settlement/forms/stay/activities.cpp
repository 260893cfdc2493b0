#include "core/activities/activity_data.h"
#include "core/activities/callable.h"
#include "core/activities/flow.h"
#include "settlement/activities.h"
#include "settlement/forms/stay/stay_form.h"

namespace {

using Form = TfRozlHospitalizacja;

constexpr Operations kStayOperations = Op::Refresh | Op::Edit | Op::New | Op::Delete;

Variant RequiredSelection(TBryRunningActivity& activity, const char* path, const char* missing)
{
    const Variant value = activity.Selected(path);
    if (value.IsBlank())
        throw Error(missing);
    return value;
}

void OpenNewStay(TBryRunningActivity& activity)
{
    const Variant patient =
        RequiredSelection(activity, "pacjent/id_pac", "NowaHospitalizacja - brak identyfikatora pacjenta.");
    Main<Form>().With({.keys = {patient, Variant::Null()}, .start = Op::New, .allow = kStayOperations})(activity);
}

void OpenStay(TBryRunningActivity& activity)
{
    const Variant patient =
        RequiredSelection(activity, "pacjent/id_pac", "PokazDaneHospitalizacji - brak identyfikatora pacjenta.");
    const Variant stay =
        RequiredSelection(activity, "opieka/id_opi", "PokazDaneHospitalizacji - brak identyfikatora opieki.");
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
        {.id = 1512, .opens = {OpenStay}, .callables = Callables()},
    };
}
