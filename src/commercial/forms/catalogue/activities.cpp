/*
 * Defines a single activity that shows service ranges in the main window and the services of the
 * selected range in the lower one. New, edit and delete use the same call codes for both lists;
 * the list of callables they stand in decides which form gets them, and the Shift variants of the
 * keys belong to the ranges. Coming back from an import refreshes only the list that it fed.
 */
#include "commercial/forms/catalogue/activities.h"

#include "commercial/forms/catalogue/service_catalogue.h"
#include "commercial/forms/imports/activities.h"
#include "core/activities/flow.h"

Activities ServiceCatalogueActivities()
{
    // Both forms get this set and test it themselves: in the lower one, copying needs Op::Edit and
    // a new complex service needs Op::New. Removing an operation here disables those actions too.
    const Operations all = Op::Refresh | Op::New | Op::Edit | Op::Delete;
    return {
        {.id = activity::kServiceCatalogue,
         .rights = {Right::KeepServiceCatalogue},
         .start = StartEntry{Section::CommercialCatalogues, "Katalog usług"},
         .opens = {Main<TfKomKatalogUslug>({}, Op::Refresh, all), Lower<TfKomKatalogUslug_aux>({}, Op::Refresh, all)},
         .callables = {{.code = call::kNew, .caption = "Nowy zakres usług", .shortcut = "Shift+F7"},
                       {.code = call::kEdit, .caption = "Dane zakresu usług", .shortcut = "Shift+F6"},
                       {.code = call::kDelete, .caption = "Usuń zakres usług", .shortcut = "Shift+F8"},
                       {.code = activity::kImportServiceRanges,
                        .caption = "Import zakresów usług",
                        .icon = "document-import"}},
         .lowerCallables = {{.code = call::kNew, .caption = "Nowa usługa", .shortcut = "F7"},
                            {.code = call::Tagged(service_catalogue_tag::kNewComplexService),
                             .caption = "Nowa usługa kompleksowa",
                             .shortcut = "Ctrl+F7"},
                            {.code = call::kEdit, .caption = "Dane usługi", .shortcut = "F6"},
                            {.code = call::Tagged(service_catalogue_tag::kCopyService),
                             .caption = "Kopiuj usługę",
                             .shortcut = "Ctrl+F6"},
                            {.code = call::kDelete, .caption = "Usuń usługę", .shortcut = "F8"},
                            {.code = activity::kImportServices, .caption = "Import usług", .icon = "document-import"}},
         .returns = {{{activity::kImportServiceRanges}, RefreshMain()}, {{activity::kImportServices}, RefreshLower()}}},
    };
}
