/*
 * Declares one activity that joins the list of staff blocks to the form below it, where a block is
 * edited. The list permits refreshing and deleting, the lower form has full access, and adding is
 * offered through the lower form's calls.
 */
#include "scheduling/forms/blocks/activities.h"

#include "scheduling/forms/blocks/blocks.h"

Activities BlockActivities()
{
    return {
        {.id = block_activity::kBlocks,
         .rights = {Right::KeepSchedules},
         .start = StartEntry{Section::Scheduling, "Blokady personelu"},
         .opens = {Main<TfTerm_HarmonogramBlokada>({Sel{"ter_wpis_grafik/idk_zas"}}, Op::Refresh,
                                                   Op::Refresh | Op::Delete),
                   Lower<TfTerm_HarmonogramBlokada_aux>({}, Op::Refresh, kFullAccess)},
         .lowerCallables = {{call::kNew, "Nowa", Place::Top}, {call::kDelete, "Usuń", Place::Top}}},
    };
}
