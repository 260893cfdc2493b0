#include "settlement/activities.h"
#include "settlement/forms/visit/visit_form.h"

Activities VisitFormActivities()
{
    return {
        {.id = 1520,
         .start = StartEntry{Section::Settlement, "Uzupełnianie kuponów", "Rozliczenie wizyty kupon po kuponie"},
         .opens = {Main<TfRozlUzupelnianieSwiadczen>({}, Op::New, Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                     TfRozlUzupelnianieSwiadczen::kCouponCompletion)},
         .callables = {{call::kDelete, "Usuń"}}},
    };
}
