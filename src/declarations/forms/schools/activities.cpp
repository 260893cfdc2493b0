/*
 * Registers two activities: the school dictionary, whose lower form alone is given New, Edit and
 * Delete, and the school import, which asks for the right to exchange declarations besides the
 * right to use them and opens a single form.
 */
#include "declarations/activities.h"

#include "declarations/forms/schools/school_import.h"
#include "declarations/forms/schools/schools.h"

Activities SchoolActivities()
{
    return {
        {.id = kSchools,
         .rights = {Right::UseDeclarations},
         .start = StartEntry{Section::Declarations, "Słownik szkół"},
         .opens = {Main<TfMsSzkoly_ed>({}, Op::Refresh, Op::Refresh),
                   Lower<TfMsSzkoly_ed_aux>({}, Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete)},
         .lowerCallables = {{call::kNew, "Nowy", Place::Top}, {call::kDelete, "Usuń", Place::Top}}},
        {.id = kSchoolImport,
         .rights = {Right::UseDeclarations, Right::ExchangeDeclarations},
         .opens = {Main<TfImpDeklSzkolXLS>({}, Op::Refresh, Op::Refresh)},
         .callables = DeclarationModuleMenu(kSchoolImport)},
    };
}
