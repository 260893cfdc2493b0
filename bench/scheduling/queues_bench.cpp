#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "patients/package.h"
#include "scheduling/package.h"
#include "support/screens/shell.h"

namespace {

class Queues : public DemoTest {
private:
    // The entries that the form saves are committed as at a desk; they go again when the benchmark ends, with their
    // history, so that the benchmarks after it find the clinic as it was.
    const KeptRows entries_ = KeptAdditions("plan_przyjecie", "id_plan_przyj");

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

/// The queue with the most entries (10,000 on the large clinic), whose list the screen reads a packet at a time however
/// long it is.
TEST_F(Queues, LongestQueue)
{
    const auto longest = db::FirstRow(R"sql(
        SELECT k.nazwa FROM kolejka k JOIN plan_przyjecie p USING (id_kolejki)
         GROUP BY k.id_kolejki, k.nazwa ORDER BY count(*) DESC LIMIT 1)sql");
    ASSERT_TRUE(longest);
    shell.Click("Przegląd kolejek");
    const int at = static_cast<int>(shell.Grid().Column("Nazwa kolejki").indexOf((*longest)["nazwa"].AsString()));
    ASSERT_GE(at, 0);
    const int away = at == 0 ? 1 : 0;
    EXPECT_LE(Measure("queues: show the entries of the longest queue", [&] { shell.Grid().SelectRow(at); },
                      {.before = [&] { shell.Grid().SelectRow(away); }})
                  .statements,
              25);
}

TEST_F(Queues, AllEntries)
{
    shell.Click("Zbiorcza lista oczekujących");
    EXPECT_LE(Measure("queues: list the entries of all queues", [&] { shell.Press("F3"); }).statements, 25);
}

TEST_F(Queues, NewEntry)
{
    // Patients who wait in no queue yet, one for each run.
    const std::vector<QString> pesels = db::Column<QString>(R"sql(
        SELECT pesel FROM pacjent p
         WHERE length(pesel) = 11 AND data_zgonu IS NULL AND NOT EXISTS (SELECT FROM plan_przyjecie e WHERE e.id_pac = p.id_pac)
         ORDER BY id_pac LIMIT 10)sql");
    shell.Click("Przegląd kolejek");
    shell.Click("Nowa pozycja");
    int next = 0;
    EXPECT_LE(Measure("queues: save a new entry", [&] { shell.Fill("nazwisko", pesels[next++]).Press("F9"); },
                      {.before = [&] {
                           if (next > 0)
                               shell.Click("Nowa");
                       }})
                  .statements,
              25);
    EXPECT_EQ(db::Scalar<int>(R"sql(
                  SELECT count(*) FROM plan_przyjecie e JOIN pacjent p USING (id_pac) WHERE p.pesel = ANY(:0))sql",
                              Variant::List(pesels.begin(), pesels.begin() + next)),
              next);
}
