// The import engine's unit loop on a message of 10,000 units made here, whole and unit by unit, beside the same rows
// moved by COPY: units a second, statements, and the memory that the loop holds.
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
        const double before = ResidentMegabytes("VmRSS");
        const Measurement imported = Measure(QString("payer_import: a message of 10,000 units, %1").arg(name),
                                             [&, transaction = transaction] {
                                                 TrialFormat format(transaction);
                                                 ASSERT_TRUE(format.Import(path, {}));
                                             },
                                             {.count = 3, .before = Forget});
        ReportFigure(QString("payer_import: units a second, %1 (at least 5,000)").arg(name),
                     kUnits / (imported.milliseconds / 1000.0));
        ReportFigure(QString("payer_import: statements for 100 units, %1 (at most 1)").arg(name),
                     imported.statements * 100.0 / kUnits);
        ReportFigure(QString("payer_import: memory grown while importing 10,000 units, %1").arg(name),
                     ResidentMegabytes("VmHWM") - before, "MB");
        EXPECT_LE(imported.statements, kUnits / 100);
        if (transaction == UnitTransaction::WholeMessage)
            wholeMilliseconds = imported.milliseconds;
    }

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
