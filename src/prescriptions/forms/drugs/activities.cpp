#include "prescriptions/forms/drugs/activities.h"

#include "prescriptions/forms/drugs/drug_dictionary.h"

Activities DrugActivities()
{
    return {
        // Drugs are looked at here and kept through the dictionaries.
        {.id = 3090,
         .start = StartEntry{Section::Dictionaries, "Słownik leków"},
         .opens = {Main<TfSlownikLekow>({}, Op::Refresh, Op::Refresh | Op::New | Op::Delete)}},
    };
}
