/*
 * Times how fast COPY alone writes the rows that a job left behind, and reports the job's own time
 * against that. The rows are read once into memory and then copied repeatedly into an emptied
 * temporary table. They are read through a second connection, so the job must have committed them
 * before its floor is measured.
 */
#include "bench/support/copy_floor.h"

#include "bench/support/bare_libpq.h"

#include <QStringList>

#include <gtest/gtest.h>

Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& condition)
{
    BareLibpq bare;
    QByteArray rows;
    bare.CopyOut(qPrintable(QString("COPY (SELECT * FROM %1 WHERE %2) TO STDOUT").arg(table, condition)), &rows);
    // A temporary table of the bare connection: nothing of it stays in the clinic.
    const QString copy = table + "_copy_floor";
    // Only the session that made a temporary table sees it, so `bare` also has to do the emptying
    // and the copying.
    bare.Execute(
        qPrintable(QString("CREATE TEMP TABLE %1 (LIKE %2 INCLUDING DEFAULTS INCLUDING INDEXES)").arg(copy, table)));
    const QByteArray into = QString("COPY %1 FROM STDIN").arg(copy).toUtf8();
    const QByteArray empty = ("TRUNCATE " + copy).toUtf8();
    // Emptied before each run, untimed: rows copied in twice would break the unique indexes.
    const Measurement floor = Measure(name, [&] { bare.Copy(into.constData(), rows); },
                                      {.count = 3, .before = [&] { bare.Execute(empty.constData()); }});
    return floor;
}

void ReportBulkJob(const QString& job, const QString& unit, int units, const Measurement& run, const Measurement& floor)
{
    // 2,000 units in 400 ms are 5,000 a second; 15 statements for them are 0.75 for 100.
    ReportFigure(QString("%1, %2 a second (limit 5,000)").arg(job, unit), units / run.milliseconds * 1000);
    ReportFigure(QString("%1, statements for 100 %2 (at most 1)").arg(job, unit), run.statements * 100.0 / units);
    ReportFigure(QString("%1, to COPY of the same %2 (aim 3)").arg(job, unit), run.milliseconds / floor.milliseconds);
}

Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& key, const std::vector<int>& ids)
{
    QStringList listed;
    for (const int id : ids)
        listed << QString::number(id);
    // Ids 3, 5 and 8 give ANY('{3,5,8}'); no ids give an empty array, which selects no rows.
    return MeasureCopyFloor(name, table, QString("%1 = ANY('{%2}')").arg(key, listed.join(',')));
}

double MeasureCopyFloors(const QString& job, const std::vector<std::array<QString, 3>>& written)
{
    double floor = 0;
    for (const auto& [rows, table, condition] : written)
        floor +=
            MeasureCopyFloor(QString("%1, the same %2 through COPY").arg(job, rows), table, condition).milliseconds;
    return floor;
}

void ReportImportJob(const QString& job, int units, const Measurement& imported,
                     const std::vector<std::array<QString, 3>>& written)
{
    const double floor = MeasureCopyFloors(job, written);
    ReportFigure(QString("%1, units a second (at least 5,000)").arg(job), units / (imported.milliseconds / 1000.0));
    ReportFigure(QString("%1, statements for 100 units (at most 1)").arg(job), imported.statements * 100.0 / units);
    ReportFigure(QString("%1 to the same rows through COPY (aim 3)").arg(job), imported.milliseconds / floor);
    // The division is of whole numbers: 250 units allow 2 statements, fewer than 100 allow none.
    EXPECT_LE(imported.statements, units / 100);
}
