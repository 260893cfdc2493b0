/*
 * Compares a Dataset with bare libpq on one table of 100,000 rows, in the time to open it and the
 * memory it holds, then times sorting, scrolling and a first packet on demand. The timings and
 * ratios are reported, not asserted. The steps share one Dataset and depend on their order: it is
 * closed before the memory is measured and opened again for the sorts and the scroll. Nothing is
 * done unless the run is large.
 */
#include "platform/dataset/dataset.h"

#include "bench/support/bare_libpq.h"
#include "bench/support/measure.h"
#include "support/database.h"

#include <malloc.h>

namespace {

constexpr auto kEverybody = "SELECT * FROM osoba";

// Adds the bytes in use inside malloc's arenas to those in blocks mapped directly from the system.
// glibc maps large blocks that way, so the first figure alone could miss big buffers.
double AllocatedBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

} // namespace

class LargeDataset : public EmptyDatabaseTest {};

TEST_F(LargeDataset, AgainstBareLibpq)
{
    if (!IsLargeRun())
        return;
    // The ten digits of the md5 text become Polish letters, so sorting meets names beyond ASCII.
    // The step of 7919 days scatters the birth dates: n = 1 adds 7,919 days and n = 4 adds 31,676
    // % 25,000 = 6,676, so the rows do not arrive in date order.
    db::Execute(R"(
        CREATE TABLE osoba AS
        SELECT n AS id, initcap(translate(left(md5(n::text), 12), '0123456789', 'łżśćńóąęźk'))::varchar(40) AS nazwisko,
               'Stanisław'::varchar(30) AS imie, lpad(n::text, 11, '0') AS pesel,
               date '1950-01-01' + n * 7919 % 25000 AS data_ur, localtimestamp AS data_mod,
               (n / 100.0)::numeric(12, 2) AS saldo, n % 2 = 0 AS aktywna
          FROM generate_series(1, 100000) n;
        ALTER TABLE osoba ADD PRIMARY KEY (id);
        ANALYZE osoba)");
    BareLibpq bare;
    Dataset people;

    const Measurement fetch =
        Measure("dataset: 100,000 rows, bare libpq", [&] { bare.Fetch(kEverybody); }, {.count = 15});
    const Measurement open = Measure("dataset: open 100,000 rows", [&] { people.Open(kEverybody); }, {.count = 15});
    ReportFigure("dataset: open, to bare libpq (limit 1.3)", open.milliseconds / fetch.milliseconds);
    ReportFigure("dataset: open, to its own time in libpq", open.milliseconds / open.libpqMilliseconds);

    // The rows left from the timing above must be gone before the starting figure is taken. The
    // bare result then stays alive in rows, since freeing it would lower the last figure. With 10
    // MB at the start, 30 after the bare fetch and 60 at the end, the ratio is (60 - 30) / (30 -
    // 10) = 1.5.
    people.Close();
    const double atStart = AllocatedBytes();
    const auto rows = bare.Fetch(kEverybody);
    const double afterBare = AllocatedBytes();
    people.Open();
    ReportFigure("dataset: memory, to bare libpq (limit 1.5)", (AllocatedBytes() - afterBare) / (afterBare - atStart));

    // Takes the sort off before a run, so that no run sorts rows the previous one has already put
    // in order.
    const Runs unsorted{.before = [&] { people.SortBy(""); }};
    Measure(
        "dataset: sort 100,000 distinct surnames (limit 300)", [&] { people.SortBy("nazwisko"); }, unsorted);
    Measure(
        "dataset: sort 100,000 dates", [&] { people.SortBy("data_ur"); }, unsorted);
    Measure("dataset: scroll over 100,000 rows", [&] {
        for (people.First(); !people.Eof(); people.Next())
            people["nazwisko"].AsString();
    });

    Dataset chooser;
    // Has to be set before Open to affect how the rows are fetched. The order is that of the
    // primary key, so the server can send the first rows without sorting the whole table.
    chooser.SetFetchOnDemand();
    Measure("dataset: first packet of 100,000 rows", [&] { chooser.Open("SELECT * FROM osoba ORDER BY id"); });
}
