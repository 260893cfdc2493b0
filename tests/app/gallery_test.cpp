#include "app/packages.h"
#include "commercial/logic/fiscal/virtual_printer.h"
#include "data/db.h"
#include "support/devices/scripted_cash_register.h"
#include "support/screens/shell.h"

namespace {

/// The demo clinic's positions of this month marked into the month's open report, as a clerk leaves them before
/// the report goes to the payer: the lists of the settlement then show a month in use.
void MarkTheMonthIntoItsReport()
{
    db::Execute(R"sql(
        INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)
        SELECT DISTINCT umowa_rok, umowa_nr, miesiac, 0, 'Sprawozdanie miesięczne', 'N' FROM ps_rozliczenia
         WHERE umowa_rok = extract(YEAR FROM current_date) AND miesiac = extract(MONTH FROM current_date))sql");
    db::Execute(R"sql(
        UPDATE ps_rozliczenia SET status_rozl = '1', status_potw = 'P', rok_rozl = umowa_rok, miesiac_rozl = miesiac,
                                  nr_korekty = 0
         WHERE umowa_rok = extract(YEAR FROM current_date) AND miesiac = extract(MONTH FROM current_date))sql");
    // Under the settlement model of the year a report holds the versions of its positions.
    db::Execute(R"sql(
        INSERT INTO ps_rozliczenia_arch
        SELECT * FROM ps_rozliczenia WHERE rok_rozl = extract(YEAR FROM current_date)
           AND miesiac_rozl = extract(MONTH FROM current_date))sql");
}

} // namespace

TEST_F(Gallery, EveryTaskOfTheStartPage)
{
    MarkTheMonthIntoItsReport();
    RunningShell shell(AllPackages());
    Exhibit(shell.window, "activity-1");
    for (const auto& [id, activity] : shell.program.All()) {
        if (!activity.start)
            continue;
        // Each screen of a fiscal device is shown as a desk with that device sees it: a register's reports read
        // their figures from a register, the cash desk works with a printer.
        if (id == 4290 || id == 4300)
            SetFiscalDevice(std::make_unique<ScriptedCashRegister>());
        else
            SetFiscalDevice(std::make_unique<TFiscal_Virtual>());
        shell.ExhibitActivity(id);
    }
    ReleaseFiscalDevice();
}

TEST_F(Gallery, TheRegistrarsStartPage)
{
    RunningShell shell(AllPackages(), "rejestracja");
    Exhibit(shell.window, "form-TfStartowa");
}
