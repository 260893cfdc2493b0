/*
 * Declares the activity that shows the catalogue of service packages above the read-only services
 * of the chosen one. The copy command is identified by its tag, which must match the tag given to
 * the action in the catalogue form.
 */
#include "commercial/forms/packages/activities.h"

#include "commercial/forms/packages/packages.h"

Activities PackageActivities()
{
    return {
        {.id = activity::kServicePackages,
         .rights = {Right::KeepServicePackages},
         .start = StartEntry{Section::CommercialCatalogues, "Katalog pakietów usług"},
         .opens = {Main<TfKomKatalogPakietow>({}, Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete),
                   Lower<TfKomKatalogPakietow_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{call::kNew, "Nowy", Place::Bar, "F7"},
                       {call::kEdit, "Dane", Place::Bar, "F6"},
                       {call::Tagged(packages_tag::kCopy), "Kopiuj", Place::Bar, "Ctrl+F6"},
                       {call::kDelete, "Usuń", Place::Bar, "F8"}}},
    };
}
