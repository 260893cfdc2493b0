// What the program holds in memory after a day's screens.
#include "app/packages.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "commercial/logic/fiscal/virtual_printer.h"
#include "support/devices/scripted_cash_register.h"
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
                // The screens of a fiscal device open as at a desk with one: a register's reports on a register,
                // the cash desk on a printer.
                if (id == 4290 || id == 4300)
                    SetFiscalDevice(std::make_unique<ScriptedCashRegister>());
                else
                    SetFiscalDevice(std::make_unique<TFiscal_Virtual>());
                shell.Start(id);
                ++tasks;
                // A task that is a dialog has ended by now.
                opened += shell.ActivityId() == id || dialogs > dialogsBefore;
                shell.window.FlowControl().DropAllTasks();
                Settle();
            }
    }
    ReleaseFiscalDevice();
    // A figure after screens that never opened would say nothing.
    EXPECT_GT(tasks, 0);
    EXPECT_EQ(opened, tasks) << "tasks whose screen opened";
    ReportFigure("app: resident after a day's screens (limit 200)", ResidentMegabytes("VmRSS"), "MB");
    ReportFigure("app: the most resident during a day's screens (limit 200)", ResidentMegabytes("VmHWM"), "MB");
    EXPECT_GT(ResidentMegabytes("VmRSS"), 0) << "the kernel's figures could not be read";
    EXPECT_LT(ResidentMegabytes("VmHWM"), 200);
}
