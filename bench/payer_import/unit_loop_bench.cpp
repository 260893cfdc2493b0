// The import engine's unit loop on a message of 10,000 units made here, whole and unit by unit, beside the same rows
// moved by COPY: units a second, statements, and the memory that the loop holds; and two such messages imported at
// once from two desks, beside one alone.
#include "bench/support/bare_libpq.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/trial_format.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kUnits = 10'000;

// Both imports and COPY add rows to wpisy, so the tables are emptied before a run. Otherwise a
// repeated import would meet its own earlier rows, and the final counts of the second benchmark
// would not hold.
void Forget()
{
    db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
}

} // namespace

TEST_F(DatabaseTest, ImportOf10000Units)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the message is the same on both clinics";
    SetPayerInstallation();
    TrialFormat::CreateTable();
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("proba.xml");
    TrialFormat::WriteUnits(path, 1, kUnits);

    double wholeMilliseconds = 0;
    for (const auto& [transaction, name] :
         {std::pair{UnitTransaction::WholeMessage, "whole"}, std::pair{UnitTransaction::UnitByUnit, "unit by unit"}}) {
        // VmRSS is the resident size at this moment and VmHWM the highest the process has reached,
        // so the difference also shows memory that the import has given back by its end.
        const double before = ResidentMegabytes("VmRSS");
        // The init-capture gives the lambda an ordinary variable of its own, because not every
        // compiler lets a lambda capture a structured binding.
        const Measurement imported = Measure(QString("payer_import: a message of 10,000 units, %1").arg(name),
                                             [&, transaction = transaction] {
                                                 TrialFormat format(transaction);
                                                 // A failed ASSERT leaves only this lambda: the
                                                 // failure is recorded, but the measuring and the
                                                 // loop go on.
                                                 ASSERT_TRUE(format.Import(path, {}));
                                             },
                                             {.count = 3, .before = Forget});
        // Milliseconds are turned into seconds first: 10,000 units in 2,000 ms are 10,000 / 2.0 =
        // 5,000 units a second, just at the limit.
        ReportFigure(QString("payer_import: units a second, %1 (at least 5,000)").arg(name),
                     kUnits / (imported.milliseconds / 1000.0));
        ReportFigure(QString("payer_import: statements for 100 units, %1 (at most 1)").arg(name),
                     imported.statements * 100.0 / kUnits);
        ReportFigure(QString("payer_import: memory grown while importing 10,000 units, %1").arg(name),
                     ResidentMegabytes("VmHWM") - before, "MB");
        // The limit is 10,000 / 100 = 100 statements for the message. An import that sent one
        // statement for each unit would exceed it a hundredfold, so units have to be sent in
        // batches in both transaction modes.
        EXPECT_LE(imported.statements, kUnits / 100);
        // Only the whole-message time goes into the ratio to COPY, which likewise writes its rows
        // in a single statement.
        if (transaction == UnitTransaction::WholeMessage)
            wholeMilliseconds = imported.milliseconds;
    }

    // The rows are built before the clock starts, so that COPY is timed without the cost of making
    // its text. They follow COPY's text format, with tabs between columns and a newline after each
    // row: unit 7 becomes k7, "Wpis numer 7" and 1.
    QByteArray rows;
    for (int unit = 0; unit < kUnits; ++unit)
        rows += "k" + QByteArray::number(unit) + "\tWpis numer " + QByteArray::number(unit) + "\t1\n";
    BareLibpq bare;
    const Measurement floor =
        Measure("payer_import: the same 10,000 rows through COPY",
                [&] { bare.Copy("COPY wpisy (kod, tresc, uwagi) FROM STDIN", rows); }, {.count = 3, .before = Forget});
    ReportFigure("payer_import: a message of 10,000 units to the same rows through COPY (aim 3)",
                 wholeMilliseconds / floor.milliseconds);
}

TEST_F(DatabaseTest, ImportOfTwoMessagesAtOnceFromTwoDesks)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the messages are the same on both clinics";
    SetPayerInstallation();
    TrialFormat::CreateTable();
    const QTemporaryDir folder;
    const QString paths[] = {QDir(folder.path()).filePath("pierwsze.xml"), QDir(folder.path()).filePath("drugie.xml")};
    // Different messages with units of their own: neither desk has anything to wait for but the log's numbers.
    TrialFormat::WriteUnits(paths[0], 1, kUnits, "a");
    TrialFormat::WriteUnits(paths[1], 2, kUnits, "b");

    const Measurement alone = Measure("payer_import: a message of 10,000 units at one desk",
                                      [&] {
                                          TrialFormat format;
                                          ASSERT_TRUE(format.Import(paths[0], {}));
                                      },
                                      {.count = 3, .before = Forget});
    // The desks are processes of their own, whose statements this one does not count.
    const Measurement together = Measure("payer_import: two messages of 10,000 units at once from two desks",
                                         [&] {
                                             // The station number, 0 or 1, picks the file, so each
                                             // desk imports its own message. A failed import is
                                             // thrown, because a gtest assertion in another
                                             // process would not be recorded in this one.
                                             TestDatabase::Current().AtManyStations(2, [&](int station) {
                                                 TrialFormat format;
                                                 if (!format.Import(paths[station], {}))
                                                     throw Error("Import nie powiódł się.");
                                             });
                                         },
                                         {.count = 3, .before = Forget});
    // Forget runs before a run and not after it, so the rows of the last run are still here: 2 *
    // 10,000 = 20,000.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM wpisy"), 2 * kUnits);
    // Two desks that logged their imports under one shared number would give 1 here.
    EXPECT_EQ(db::Scalar<int>("SELECT count(DISTINCT id_importu) FROM ps_importy_log WHERE status_importu = 'O'"), 2);
    ReportFigure("payer_import: units a second at two desks at once (at least 5,000)",
                 2 * kUnits / (together.milliseconds / 1000.0));
    // Below 2, importing side by side beats importing one after the other: 3 s together against 2
    // s alone gives 1.5.
    ReportFigure("payer_import: two messages at once to one alone (aim below 2)",
                 together.milliseconds / alone.milliseconds);
}
