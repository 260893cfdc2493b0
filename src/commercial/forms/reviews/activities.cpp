#include "commercial/forms/reviews/activities.h"

#include "commercial/forms/reviews/commercial_visits.h"

Activities ReviewActivities()
{
    return {
        {.id = 4170,
         .rights = {Right::ViewCommercialVisits},
         .start = StartEntry{Section::Commercial, "Przegląd wizyt komercyjnych", "Wizyty płatne z ich usługami"},
         .opens = {Main<TfKomPrzegladWizyt>({}, Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{.code = 1203, .caption = "Dane pacjenta"},
                       {.code = 4018, .caption = "Stomatologia"},
                       {.code = call::kDelete, .caption = "Usuń wizytę"}}},
    };
}
