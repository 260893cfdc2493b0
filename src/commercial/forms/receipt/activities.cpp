/*
 * Offers the hand-typed receipt as one activity. The device check stands before the window in the
 * opening steps, so a desk without a fiscal device gets the error message instead of a receipt it
 * could not print.
 */
#include "commercial/forms/receipt/activities.h"

#include "commercial/forms/receipt/free_receipt.h"
#include "commercial/logic/fiscal/device.h"

namespace {

/// A printer or a register, whichever the desk has.
void RequireFiscalDevice(TBryRunningActivity&)
{
    if (!FiscalDevice())
        throw Error("Brak zainicjowanego połączenia z urządzeniem fiskalnym.");
}

} // namespace

Activities FreeReceiptActivities()
{
    return {
        {.id = activity::kFreeReceipt,
         .rights = {Right::IssueFreeReceipts},
         .start = StartEntry{Section::Commercial, "Paragon"},
         .opens = {RequireFiscalDevice, Main<TfKom_Paragon>({}, Op::Refresh, Op::Refresh | Op::Choice)},
         .callables = {{call::Tagged(free_receipt_tag::kPrint), "Drukuj"}}},
    };
}
