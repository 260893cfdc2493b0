/*
 * Describes three start entries of the commercial section, each guarded by its own right and
 * opening one summary form. The function builds the list and runs no query. The forms are passed
 * as template arguments, so their declarations are included here.
 */
#include "commercial/forms/summaries/activities.h"

#include "commercial/forms/summaries/summaries.h"

Activities SummaryActivities()
{
    return {
        {.id = 4240,
         .rights = {Right::SummariseServices},
         .start = StartEntry{Section::Commercial, "Zestawienie świadczeń", "Usługi płatne zrealizowane w okresie"},
         .opens = {Main<TfKomZestawienieSwiadczen>({}, Op::Refresh, Op::Refresh)}},
        {.id = 4250,
         .rights = {Right::SummarisePayments},
         .start = StartEntry{Section::Commercial, "Zestawienie paragonów", "Paragony fiskalne wystawione w okresie"},
         .opens = {Main<TfKomZestawienieParagonow>({}, Op::Refresh, Op::Refresh)}},
        {.id = 4260,
         .rights = {Right::SummariseRefunds},
         .start = StartEntry{Section::Commercial, "Zestawienie zwrotów", "Zwroty płatności wypłacone w okresie"},
         .opens = {Main<TfKomZestawienieZwrotow>({}, Op::Refresh, Op::Refresh)}},
    };
}
