#include "settlement/activities.h"
#include "settlement/forms/visit/visit_form.h"

namespace {

constexpr Operations kVisitOperations = Op::Refresh | Op::Edit | Op::New | Op::Delete;

} // namespace

Activities VisitFormActivities()
{
    using Form = TfRozlUzupelnianieSwiadczen;
    return {
        {.id = 1520,
         .start = StartEntry{Section::Settlement, "Uzupełnianie kuponów", "Rozliczenie wizyty kupon po kuponie"},
         .opens = {Main<Form>({}, Op::New, kVisitOperations, Form::kCouponCompletion)},
         .callables = {{call::kDelete, "Usuń"}, {call::Tagged(3), "Zbiorczo wizyty wg dat"}}},
        // A new visit of the patient, from a booking when one is selected.
        {.id = 1522,
         .rights = {Right::ChangeSettledVisits},
         .opens = {Main<Form>({Sel{}, Sel{}, Sel{"pacjent/id_pac"}, Sel{}, Sel{"ter_wydarzenie/id_wydarzenia"}},
                              Op::New, kVisitOperations, Form::kNewVisitForPatient)},
         .callables = {{call::kDelete, "Usuń"}, {call::Tagged(3), "Zbiorczo wizyty wg dat"}}},
    };
}
