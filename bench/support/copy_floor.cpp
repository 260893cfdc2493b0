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
