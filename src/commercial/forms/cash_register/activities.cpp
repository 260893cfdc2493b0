/*
 * Registers the activity that programs a cash register from a price list, with its guard, its main
 * form and its menu commands.
 */
#include "commercial/forms/cash_register/activities.h"

#include "commercial/forms/cash_register/register_programming.h"
#include "commercial/logic/fiscal/cash_register.h"
#include "core/message_box.h"

namespace {

/// Before anything else: a desk with a printer, or with nothing, has no register to program.
void RequireCashRegister(TBryRunningActivity&)
{
    // Abort is thrown after the message because returning normally would let the opening go on to
    // the form.
    if (FiscalCashRegister())
        return;
    TMessageBox::Info("Czynność niedostępna - brak kasy fiskalnej podłączonej do stanowiska.");
    throw Abort();
}

} // namespace

Activities CashRegisterActivities()
{
    // The steps in opens run in order, so the register is checked before the form asks for
    // id_cennika.
    return {
        {.id = activity::kCashRegisterProgramming,
         .opens = {RequireCashRegister,
                   Main<TfKomProgramowanieKasy>({Sel{"id_cennika", "Brak identyfikatora cennika."}}, Op::Refresh,
                                                Op::Refresh | Op::Edit)},
         .callables = {{call::Tagged(register_programming_tag::kSelectAll), "Wybierz wszystkie"},
                       {call::Tagged(register_programming_tag::kSelectNone), "Usuń wybór"},
                       {call::Tagged(register_programming_tag::kProgram), "Programuj kasę"}}},
    };
}
