/*
 * Offers the register of contractors as one activity in two parts. The list above only refreshes;
 * adding, editing and deleting are allowed to the part below, which is why the New and Delete
 * buttons belong there.
 */
#include "commercial/forms/register/activities.h"

#include "commercial/forms/contractors/contractor_dialog.h"
#include "commercial/forms/register/contractor_register.h"

Activities ContractorRegisterActivities()
{
    return {
        {.id = activity::kContractors,
         .rights = {Right::KeepContractors},
         .start = StartEntry{Section::CommercialCatalogues, "Rejestr kontrahentów"},
         .opens = {Main<TfKomRejestrKontrahentow>({}, Op::Refresh, Op::Refresh),
                   Lower<TfKomRejestrKontrahentow_aux>({}, Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete)},
         .lowerCallables = {{call::kNew, "Nowy", Place::Top, "F7"}, {call::kDelete, "Usuń", Place::Top, "F8"}}},
    };
}
