/*
 * Registers the declaration summary: the choice of grouping above, the counts below, both limited
 * to refreshing, with the right to view patients required.
 */
#include "declarations/activities.h"

#include "declarations/forms/summary/declaration_summary.h"

Activities DeclarationSummaryActivities()
{
    return {
        {.id = kDeclarationSummary,
         .rights = {Right::UseDeclarations, Right::ViewPatients},
         .opens = {Main<TfZestawienie>({}, Op::Refresh, Op::Refresh), Lower<TfZestawienie_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = DeclarationModuleMenu(kDeclarationSummary)},
    };
}
