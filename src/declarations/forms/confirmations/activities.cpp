/*
 * Registers activity 1588, which opens the list of declarations with remarks as the main form and
 * the remarks of the chosen declaration as the lower one.
 */
#include "declarations/activities.h"

#include "core/rights.h"
#include "declarations/forms/confirmations/confirmations.h"

Activities ConfirmationActivities()
{
    return {{.id = 1588,
             .rights = {Right::UseDeclarations},
             .start = StartEntry{Section::Settlement, "Potwierdzenia deklaracji POZ",
                                 "Deklaracje z uwagami płatnika w potwierdzeniach"},
             .opens = {Main<TfDEKLPotwierdzeniaPOZ>(), Lower<TfDEKLPotwierdzeniaPOZInfo>()},
             .callables = {{1709, "Dane deklaracji"}}}};
}
