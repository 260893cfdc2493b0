#include "bench/support/copy_floor.h"

#include "bench/support/bare_libpq.h"

Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& condition)
{
    BareLibpq bare;
    QByteArray rows;
    bare.CopyOut(qPrintable(QString("COPY (SELECT * FROM %1 WHERE %2) TO STDOUT").arg(table, condition)), &rows);
    // A temporary table of the bare connection: nothing of it stays in the clinic.
    const QString copy = table + "_copy_floor";
    bare.Execute(
        qPrintable(QString("CREATE TEMP TABLE %1 (LIKE %2 INCLUDING DEFAULTS INCLUDING INDEXES)").arg(copy, table)));
    const QByteArray into = QString("COPY %1 FROM STDIN").arg(copy).toUtf8();
    const QByteArray empty = ("TRUNCATE " + copy).toUtf8();
    const Measurement floor = Measure(name, [&] { bare.Copy(into.constData(), rows); },
                                      {.count = 3, .before = [&] { bare.Execute(empty.constData()); }});
    return floor;
}

void ReportBulkJob(const QString& job, const QString& unit, int units, const Measurement& run, const Measurement& floor)
{
    ReportFigure(QString("%1, %2 a second (limit 5,000)").arg(job, unit), units / run.milliseconds * 1000);
    ReportFigure(QString("%1, statements for 100 %2 (at most 1)").arg(job, unit), run.statements * 100.0 / units);
    ReportFigure(QString("%1, to COPY of the same %2 (aim 3)").arg(job, unit), run.milliseconds / floor.milliseconds);
}
