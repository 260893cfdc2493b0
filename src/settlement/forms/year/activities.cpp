/*
 * Registers the activity that opens the settlement year dialog from the settlement section; the
 * year that the dialog returns is not used here.
 */
#include "settlement/activities.h"
#include "settlement/forms/year/settlement_year.h"

Activities SettlementYearActivities()
{
    return {
        {.id = 1510,
         .rights = {Right::EnterPositions, Right::ChangeWorkYear},
         .start = StartEntry{Section::Settlement, "Rok rozliczeniowy", "Rok umów, z którego korzystają rozliczenia"},
         .opens = {[](TBryRunningActivity&) { TfROZLParamRokRozliczeniowy::Execute(); }}},
    };
}
