#include "app/packages.h"
#include "commercial/logic/fiscal/virtual_printer.h"
#include "support/devices/scripted_cash_register.h"
#include "support/screens/shell.h"

TEST_F(Gallery, EveryTaskOfTheStartPage)
{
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
