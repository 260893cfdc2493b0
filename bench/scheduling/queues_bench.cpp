#include "bench/support/measure.h"
#include "patients/package.h"
#include "scheduling/package.h"
#include "support/screens/shell.h"

namespace {

class Queues : public DemoTest {
protected:
    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
};

} // namespace

TEST_F(Queues, Statistics)
{
    shell.Click("Uzupełnianie statystyk");
    EXPECT_LE(
        Measure("queues: compute the statistics of all queues", [&] { shell.Click("Oblicz statystyki"); }).statements,
        2);
}

TEST_F(Queues, Entries)
{
    shell.Click("Przegląd kolejek");
    int row = 0;
    const auto nextQueue = [&] { shell.Grid().SelectRow(++row % shell.Grid().RowCount()); };
    EXPECT_LE(Measure("queues: show the entries of a queue", nextQueue).statements, 25);
}

TEST_F(Queues, AllEntries)
{
    shell.Click("Zbiorcza lista oczekujących");
    EXPECT_LE(Measure("queues: list the entries of all queues", [&] { shell.Press("F3"); }).statements, 25);
}
