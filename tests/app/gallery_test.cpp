#include "app/packages.h"
#include "support/messages.h"
#include "support/screens/shell.h"

TEST_F(Gallery, EveryTaskOfTheStartPage)
{
    RunningShell shell(AllPackages());
    // The demo desk has no fiscal device; the receipt's picture is taken at a desk with one.
    AllowMessage("Brak zainicjowanego połączenia z urządzeniem fiskalnym.");
    Exhibit(shell.window, "activity-1");
    for (const auto& [id, activity] : shell.program.All())
        if (activity.start)
            shell.ExhibitActivity(id);
}

TEST_F(Gallery, TheRegistrarsStartPage)
{
    RunningShell shell(AllPackages(), "rejestracja");
    Exhibit(shell.window, "form-TfStartowa");
}
