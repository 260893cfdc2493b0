// What the program holds in memory after a day's screens.
#include "app/packages.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "support/screens/shell.h"

TEST_F(DemoTest, ResidentAfterADaysScreens)
{
    int dialogs = 0;
    AllowDialogs([&dialogs](FormDriver& dialog) {
        ++dialogs;
        dialog.Widget().hide();
    });
    RunningShell shell(AllPackages());
    // Every task of the start page, five times over, as the desks of a clinic come back to them during a day.
    int tasks = 0;
    int opened = 0;
    for (int round = 0; round < 5; ++round) {
        for (const auto& [id, activity] : shell.program.All())
            if (activity.start) {
                const int dialogsBefore = dialogs;
                shell.Start(id);
                ++tasks;
                // A task that is a dialog has ended by now.
                opened += shell.ActivityId() == id || dialogs > dialogsBefore;
                shell.window.FlowControl().DropAllTasks();
                Settle();
            }
    }
    // A figure after screens that never opened would say nothing.
    EXPECT_GT(tasks, 0);
    EXPECT_EQ(opened, tasks) << "tasks whose screen opened";
    ReportFigure("app: resident after a day's screens (limit 200)", ResidentMegabytes("VmRSS"), "MB");
    ReportFigure("app: the most resident during a day's screens (limit 200)", ResidentMegabytes("VmHWM"), "MB");
    EXPECT_GT(ResidentMegabytes("VmRSS"), 0) << "the kernel's figures could not be read";
    EXPECT_LT(ResidentMegabytes("VmHWM"), 200);
}
