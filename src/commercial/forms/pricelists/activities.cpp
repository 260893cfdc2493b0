/*
 * Declares the activity that shows the catalogue of price lists above the read-only positions of
 * the chosen one. Besides the catalogue's own commands it offers cash register programming, whose
 * availability, like that of the copy command, is decided by the catalogue form's
 * IsActivityCallEnabled.
 */
#include "commercial/forms/pricelists/activities.h"

#include "commercial/forms/pricelists/price_lists.h"

Activities PriceListActivities()
{
    return {
        {.id = activity::kPriceLists,
         .rights = {Right::KeepPriceLists},
         .start = StartEntry{Section::CommercialCatalogues, "Katalog cenników"},
         .opens = {Main<TfKomKatalogCennikow>({}, Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete),
                   Lower<TfKomKatalogCennikow_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{call::kNew, "Nowy", Place::Bar, "F7"},
                       {call::kEdit, "Dane", Place::Bar, "F6"},
                       {call::Tagged(price_lists_tag::kCopy), "Kopiuj", Place::Bar, "Ctrl+F6"},
                       {call::kDelete, "Usuń", Place::Bar, "F8"},
                       {activity::kCashRegisterProgramming, "Programowanie kasy fiskalnej"}}},
    };
}
