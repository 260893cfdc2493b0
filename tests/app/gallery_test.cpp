#include "app/packages.h"
#include "support/devices/scripted_cash_register.h"
#include "support/screens/shell.h"

TEST_F(Gallery, EveryTaskOfTheStartPage)
{
    RunningShell shell(AllPackages());
    // The desk has a cash register, so that the register's reports show what they read from it.
    SetFiscalDevice(std::make_unique<ScriptedCashRegister>());
    Exhibit(shell.window, "activity-1");
    for (const auto& [id, activity] : shell.program.All())
        if (activity.start)
            shell.ExhibitActivity(id);
    ReleaseFiscalDevice();
}

TEST_F(Gallery, TheRegistrarsStartPage)
{
    RunningShell shell(AllPackages(), "rejestracja");
    Exhibit(shell.window, "form-TfStartowa");
}
