/*
 * Ties the activity numbers 3090 and 3044 to their entries in the dictionaries section and to the
 * form that each opens; the second form opens only where Pharmindex is installed.
 */
#include "prescriptions/forms/drugs/activities.h"

#include "office/logic/pharmindex.h"
#include "prescriptions/forms/drugs/drug_dictionary.h"
#include "prescriptions/forms/drugs/pharmindex_browser.h"

Activities DrugActivities()
{
    return {
        // Drugs are looked at here and kept through the dictionaries.
        {.id = 3090,
         .start = StartEntry{Section::Dictionaries, "Słownik leków"},
         .opens = {Main<TfSlownikLekow>({}, Op::Refresh, Op::Refresh | Op::New | Op::Delete)}},
        {.id = 3044,
         .start = StartEntry{Section::Dictionaries, "PHARMINDEX®", "Baza leków Pharmindex"},
         .opens = {[](TBryRunningActivity& activity) {
             // The throw leaves the handler before Main runs, so no browser is created without its
             // database.
             if (!TPF_Gabinet_FunDod::IsPharmindexInstalled(TPF_Gabinet_FunDod::WhenAbsent::Tell))
                 throw Abort();
             Main<TfPharmindex>({}, Op::Refresh, Op::Refresh)(activity);
         }}},
    };
}
