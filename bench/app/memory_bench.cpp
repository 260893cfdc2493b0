// What the program holds in memory after a day's screens.
#include "app/packages.h"
#include "bench/support/measure.h"
#include "support/screens/shell.h"

#include <QFile>

namespace {

/// A figure of /proc/self/status in MB: VmRSS is what is resident now, VmHWM the most that has been.
double Megabytes(const char* figure)
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    return QString(status.readAll()).section(QString(figure) + ':', 1).section("kB", 0, 0).toDouble() / 1024;
}

} // namespace

TEST_F(DemoTest, ResidentAfterADaysScreens)
{
    AllowDialogs([](FormDriver& dialog) { dialog.Widget().hide(); });
    RunningShell shell(AllPackages());
    // Every task of the start page, five times over, as the desks of a clinic come back to them during a day.
    for (int round = 0; round < 5; ++round)
        for (const auto& [id, activity] : shell.program.All())
            if (activity.start) {
                shell.Start(id);
                shell.window.FlowControl().DropAllTasks();
                Settle();
            }
    ReportFigure("app: resident after a day's screens (limit 200)", Megabytes("VmRSS"), "MB");
    ReportFigure("app: the most resident during a day's screens (limit 200)", Megabytes("VmHWM"), "MB");
    EXPECT_LT(Megabytes("VmHWM"), 200);
}
