#include "app/packages.h"
#include "support/screens/shell.h"

TEST_F(Gallery, EveryTaskOfTheStartPage)
{
    RunningShell shell(AllPackages());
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
