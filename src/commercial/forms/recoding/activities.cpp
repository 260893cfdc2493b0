/*
 * Offers the contractors' service codes as one activity of two lists. The main list may add, edit
 * and delete whole mappings, while the lower one only refreshes and follows the chosen contractor.
 * Returning from a call refreshes the main list by id_kontr.
 */
#include "commercial/forms/recoding/activities.h"

#include "commercial/forms/recoding/service_recoding.h"

Activities ServiceRecodingActivities()
{
    const Operations all = Op::Refresh | Op::New | Op::Edit | Op::Delete;
    return {
        {.id = 4160,
         .rights = {Right::RecodeServices},
         .start =
             StartEntry{Section::CommercialCatalogues, "Przekodowanie usług", "Kody i nazwy usług według kontrahentów"},
         .opens = {Main<TfKomPrzekodowanieUslug>({}, Op::Refresh, all),
                   Lower<TfKomPrzekodowanieUslug_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{.code = call::kNew, .caption = "Nowe", .shortcut = "F7"},
                       {.code = call::kEdit, .caption = "Dane", .shortcut = "F6"},
                       {.code = call::kDelete, .caption = "Usuń", .shortcut = "F8"}},
         .returns = {{{}, RefreshMain("id_kontr")}}},
    };
}
