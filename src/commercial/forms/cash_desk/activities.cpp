/*
 * Declares the cash desk to the shell as a single activity: the right it asks for, its place in
 * the start menu, the steps that open it and the actions it offers. The printer check stands first
 * among the opening steps, ahead of the form itself.
 */
#include "commercial/forms/cash_desk/activities.h"

#include "commercial/forms/cash_desk/cash_operations.h"
#include "commercial/logic/fiscal/device.h"
#include "core/message_box.h"

namespace {

/// A desk without a fiscal printer is told so before anything opens.
void RequireFiscalPrinter(TBryRunningActivity&)
{
    // Returning lets the opening go on to the form; Abort ends it once the user has read the
    // message.
    if (FiscalPrinter())
        return;
    TMessageBox::Info("Czynność niedostępna - brak drukarki fiskalnej podłączonej do stanowiska.");
    throw Abort();
}

} // namespace

Activities CashDeskActivities()
{
    // The tagged entries reach the form's actions by number, so each needs an action with the same
    // cash_desk_tag in TfKomOperacjeKasy::Build.
    return {
        {.id = 4230,
         .rights = {Right::UseCashDesk},
         .start = StartEntry{Section::Commercial, "Operacje kasy", "Wpłaty, wypłaty i stan kasy drukarki fiskalnej"},
         .opens = {RequireFiscalPrinter, Main<TfKomOperacjeKasy>({}, Op::Refresh, Op::Refresh | Op::Edit)},
         .callables =
             {{.code = call::kEdit, .caption = "Dane"},
              {.code = call::Tagged(cash_desk_tag::kCashIn), .caption = "Wpłata do kasy", .icon = "list-add"},
              {.code = call::Tagged(cash_desk_tag::kCashOut), .caption = "Wypłata z kasy", .icon = "list-remove"},
              {.code = call::Tagged(cash_desk_tag::kBalance), .caption = "Stan kasy", .icon = "view-statistics"},
              {.code = call::Tagged(cash_desk_tag::kDailyReport),
               .caption = "Raport dobowy",
               .icon = "document-print"}}},
    };
}
