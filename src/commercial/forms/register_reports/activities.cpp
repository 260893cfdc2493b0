/*
 * Offers the cash register's two reports as activities. Both go through one template that checks
 * for the register, then builds the report's window and shows it modally.
 */
#include "commercial/forms/register_reports/activities.h"

#include "commercial/forms/register_reports/register_reports.h"
#include "commercial/logic/fiscal/cash_register.h"
#include "core/message_box.h"

namespace {

/// A desk without a cash register is told so before anything opens.
template <class Report>
void ShowRegisterReport(TBryRunningActivity&)
{
    if (!FiscalCashRegister()) {
        TMessageBox::Info("Czynność niedostępna - brak kasy fiskalnej podłączonej do stanowiska.");
        return;
    }
    // The window is a local object: ShowModal holds this function until the user closes it, so it
    // outlives its use.
    Report report;
    report.ShowModal();
}

} // namespace

Activities RegisterReportActivities()
{
    return {
        {.id = 4290,
         .start = StartEntry{Section::Commercial, "Raport kasy", "Gotówka i wpłaty kasy fiskalnej"},
         .opens = {ShowRegisterReport<TfKomRaportKasy>}},
        {.id = 4300,
         .start = StartEntry{Section::Commercial, "Raport kasjerów", "Gotówka i wpłaty kasjerów kasy fiskalnej"},
         .opens = {ShowRegisterReport<TfKomRaportKasjerow>}},
    };
}
