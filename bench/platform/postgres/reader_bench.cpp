/*
 * Times the database layer's row reader against bare libpq on the same 100,000-row table, once for
 * a full read and once for many small queries. The first comparison shows the cost of each cell,
 * the second the cost of each query. Both sides of a comparison ask for the same columns, so the
 * ratios reflect the reading and not the data. The ratios are reported, while assertions check
 * only that the values were really read. Nothing is done unless the run is large.
 */
#include "bench/support/bare_libpq.h"
#include "bench/support/measure.h"
#include "support/database.h"

class Reader : public EmptyDatabaseTest {};

TEST_F(Reader, AgainstBareLibpq)
{
    if (!IsLargeRun())
        return;
    db::Execute(R"(
        CREATE TABLE osoba AS
        SELECT n AS id, ('Żółkiewski' || n)::varchar(40) AS nazwisko, 'Stanisław'::varchar(30) AS imie,
               lpad(n::text, 11, '0') AS pesel, date '1950-01-01' + n % 25000 AS data_ur,
               localtimestamp AS data_mod, (n / 100.0)::numeric(12, 2) AS saldo, n % 2 = 0 AS aktywna
          FROM generate_series(1, 100000) n;
        ALTER TABLE osoba ADD PRIMARY KEY (id);
        ANALYZE osoba)");
    BareLibpq bare;

    const Measurement fetch = Measure("reader: 100,000 rows, bare libpq", [&] { bare.Fetch("SELECT * FROM osoba"); });
    // Each of the 8 columns is filled in each of the 100,000 rows, so the count must come to
    // 800,000. A skipped row or a cell wrongly taken for null would lower it.
    const Measurement cells = Measure("reader: 100,000 rows, every cell read", [] {
        int values = 0;
        for (const db::Row& row : db::Rows("SELECT * FROM osoba"))
            for (int column = 0; column < 8; ++column)
                values += row[column].HasValue();
        ASSERT_EQ(values, 800'000);
    });
    ReportFigure("reader: every cell read, to bare libpq (limit 2.5)", cells.milliseconds / fetch.milliseconds);

    const Measurement bareRow = Measure("reader: 1,000 one-row queries, bare libpq",
                                        [&] {
                                            for (int id = 1; id <= 1000; ++id)
                                                bare.Fetch("SELECT * FROM osoba WHERE id = $1", QByteArray::number(id));
                                        },
                                        {.count = 21});
    // The id is the table's first column, so the scalar must equal the id asked for. The query
    // still selects the whole row, as the bare one does, to keep the two comparable.
    const Measurement ownRow = Measure("reader: 1,000 one-row queries",
                                       [] {
                                           for (int id = 1; id <= 1000; ++id)
                                               ASSERT_EQ(db::Scalar<int>("SELECT * FROM osoba WHERE id = :0", id), id);
                                       },
                                       {.count = 21});
    ReportFigure("reader: one-row query, to bare libpq (limit 1.2)", ownRow.milliseconds / bareRow.milliseconds);
}
