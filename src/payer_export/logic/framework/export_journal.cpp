#include "payer_export/logic/framework/export_journal.h"

#include "data/db.h"
#include "platform/postgres/connection.h"

#include <QFile>

#include <set>

namespace {

/// The SQL of a mark that sets its columns and journals their previous values, for the keys `:0` and the unit
/// values `:1` ... as texts.
QString MarkStatement(const MarkSpec& mark)
{
    QStringList unnested{":0::integer[]"}, names{"klucz"}, typed{"u.klucz"}, previous, assignments;
    for (size_t i = 0; i < mark.values.size(); ++i) {
        unnested << QString(":%1::text[]").arg(i + 1);
        names << QString("v%1").arg(i);
        typed << QString("nullif(u.v%1, '')::%2 AS %3").arg(i).arg(mark.values[i].second, mark.values[i].first);
    }
    for (const auto& [column, expression] : mark.columns) {
        previous << QString("'%1', t.%1").arg(column);
        assignments << QString("%1 = %2").arg(column, expression);
    }
    const QString condition = *mark.condition ? QString(" AND (%1)").arg(mark.condition) : QString();
    // The rows are locked and their values taken once, each unit's values beside them, and the update joins that set
    // to the table by its key alone. Joined to the update as a subquery of its own, the locking read was repeated for
    // every row wherever the server planned the two as a nested loop: a thousand rows read and locked a million times.
    // Only the rows that the mark changes are locked: a row that its condition passes over stays as it is, unlocked.
    return QString(R"frag(
        WITH m AS (SELECT DISTINCT ON (u.klucz) %1 FROM unnest(%2) AS u(%3)),
             przed AS MATERIALIZED (
                SELECT m.*, jsonb_build_object(%7) AS poprzednie
                  FROM m JOIN %4 t ON t.%6 = m.klucz%8 ORDER BY m.klucz FOR UPDATE OF t),
             zmienione AS (
                UPDATE %4 t SET %5
                  FROM przed m
                 WHERE t.%6 = m.klucz%8
                RETURNING m.klucz, m.poprzednie)
        INSERT INTO ps_eksporty_znaczniki (nr_eksportu, znacznik, klucze, poprzednie)
        SELECT :run::integer, :znacznik, array_agg(z.klucz), array_agg(z.poprzednie) FROM zmienione z
        HAVING count(*) > 0
        RETURNING array_to_string(klucze, ','))frag")
        .arg(typed.join(", "), unnested.join(", "), names.join(", "), mark.table, assignments.join(", "), mark.key,
             previous.join(", "), condition);
}

/// The SQL of a mark that copies the rows of the keys `:0` and journals each copy it made by its key and columns.
QString CopyStatement(const MarkSpec& mark)
{
    QStringList identity;
    for (const auto& [column, expression] : mark.columns)
        identity << QString("'%1', k.%1").arg(column);
    return QString(R"frag(
        WITH kopie AS (INSERT INTO %1 SELECT * FROM %2 s WHERE s.%3 = ANY(:0::integer[]) ON CONFLICT DO NOTHING
                       RETURNING *)
        INSERT INTO ps_eksporty_znaczniki (nr_eksportu, znacznik, klucze, poprzednie)
        SELECT :run::integer, :znacznik, array_agg(k.%3), array_agg(jsonb_build_object(%4)) FROM kopie k
        HAVING count(*) > 0)frag")
        .arg(mark.table, mark.copyOf, mark.key, identity.join(", "));
}

QString UncopyStatement(const MarkSpec& mark)
{
    QString same;
    for (const auto& [column, expression] : mark.columns)
        same += QString(" AND t.%1 = r.%1").arg(column);
    return QString(R"frag(
        WITH cofniete AS (DELETE FROM ps_eksporty_znaczniki WHERE nr_eksportu = :run::integer AND znacznik = :znacznik
                          RETURNING klucze, poprzednie)
        DELETE FROM %1 t
         USING cofniete c CROSS JOIN LATERAL unnest(c.klucze, c.poprzednie) AS u(klucz, kopia)
               CROSS JOIN LATERAL jsonb_populate_record(NULL::%1, u.kopia) r
         WHERE t.%2 = u.klucz%3)frag")
        .arg(mark.table, mark.key, same);
}

QString UndoStatement(const MarkSpec& mark)
{
    if (mark.copyOf)
        return UncopyStatement(mark);
    QStringList restored;
    for (const auto& [column, expression] : mark.columns)
        restored << QString("%1 = r.%1").arg(column);
    const QString still = *mark.stillMarked ? QString(" AND (%1)").arg(mark.stillMarked) : QString();
    // A row marked by two batches gets back what it held before the first.
    return QString(R"frag(
        WITH cofniete AS (DELETE FROM ps_eksporty_znaczniki WHERE nr_eksportu = :run::integer AND znacznik = :znacznik
                          RETURNING id, klucze, poprzednie),
             wiersze AS (SELECT DISTINCT ON (u.klucz) u.klucz, u.poprzednie
                           FROM cofniete c, unnest(c.klucze, c.poprzednie) AS u(klucz, poprzednie)
                          ORDER BY u.klucz, c.id)
        UPDATE %1 t SET %2
          FROM wiersze c CROSS JOIN LATERAL jsonb_populate_record(NULL::%1, c.poprzednie) r
         WHERE t.%3 = c.klucz%4)frag")
        .arg(mark.table, restored.join(", "), mark.key, still);
}

db::Statement ForRun(const QString& text, int run, const char* mark)
{
    db::Statement statement(text);
    statement.params.Add(db::Param{"run", run});
    statement.params.Add(db::Param{"znacznik", QString(mark)});
    return statement;
}

/// Takes back every mark of the run and empties its journal, in the open transaction; raises when the journal holds a
/// mark that the format does not know.
void TakeBackMarks(const ExportFormat& format, int run)
{
    // In the format's order: a format marks what holds a unit before its parts, whose triggers may look at it.
    for (const MarkSpec& mark : format.marks)
        db::Run(ForRun(UndoStatement(mark), run, mark.name));
    if (db::Exists(R"sql(SELECT FROM ps_eksporty_znaczniki WHERE nr_eksportu = :0)sql", run))
        throw Error(QString("Eksport nr %1 ma oznaczenia, których komunikat %2 %3 nie zna.")
                        .arg(run)
                        .arg(format.type, format.version));
}

} // namespace

namespace ExportJournal {

void Open(int run, const QString& path)
{
    const db::Result opened = db::Rows(R"sql(
        INSERT INTO ps_eksporty_przebiegi (nr_eksportu, plik, sesja, sesja_od)
        SELECT :0, :1, pid, backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()
        RETURNING pg_current_xact_id()::text)sql",
                                       run, path);
    // The run's row is written in the transaction of this entry, whose commit need not ask for its id then.
    if (!opened.IsEmpty())
        db::DefaultConnection().NoteTransactionId(opened[0][0].AsString().toUtf8());
}

void Claim(int run)
{
    // An entry without a session is of a run that another station has undone; only its files are left to remove.
    const db::Result claimed = db::Rows(R"sql(
        UPDATE ps_eksporty_przebiegi p SET sesja = a.pid, sesja_od = a.backend_start
          FROM pg_stat_activity a, ps_eksporty e
         WHERE p.nr_eksportu = :0 AND p.sesja IS NOT NULL AND a.pid = pg_backend_pid()
           AND e.nr_eksportu = p.nr_eksportu AND e.status = 'T'
        RETURNING pg_current_xact_id()::text)sql",
                                        run);
    if (claimed.IsEmpty())
        throw RunTakenOver(QString("Eksport nr %1 został wycofany przez inną stację jako przerwany.").arg(run));
    // A batch's marks are written in the transaction of its claim, whose commit need not ask for its id then.
    db::DefaultConnection().NoteTransactionId(claimed[0][0].AsString().toUtf8());
}

void Retake(int run)
{
    try {
        Claim(run);
    } catch (const RunTakenOver&) {
        // Its last status, whose answer was lost with the connection, has ended it.
        if (db::Scalar<QString>(R"sql(SELECT status FROM ps_eksporty WHERE nr_eksportu = :0)sql", run) != u"Z")
            throw;
    }
}

int Apply(const ExportFormat& format, int run, const PendingMarks& marks)
{
    int journalled = 0;
    for (const MarkSpec& mark : format.marks) {
        const auto rows = marks.find(QString(mark.name));
        if (rows == marks.end() || rows->second.keys.empty())
            continue;
        db::Statement statement = ForRun(mark.copyOf ? CopyStatement(mark) : MarkStatement(mark), run, mark.name);
        db::Params values = db::Params::Of(rows->second.keys);
        for (const QStringList& column : rows->second.values)
            values.Add(Variant(column));
        values.Add(statement.params);
        statement.params = values;
        statement.repeated = true;
        const db::Result marked = db::Run(statement);
        journalled += mark.copyOf ? marked.AffectedRows() : marked.RowCount();
        if (!mark.changed)
            continue;
        std::set<int> found;
        if (!marked.IsEmpty())
            for (const QString& key : marked.Value(0, 0).AsString().split(u','))
                found.insert(key.toInt());
        std::vector<int> missing;
        for (const int key : rows->second.keys)
            if (!found.contains(key))
                missing.push_back(key);
        if (!missing.empty())
            throw MarksRefused(mark, std::move(missing));
    }
    return journalled;
}

int Journalled(int run)
{
    const db::Result entry = db::Rows(R"sql(
        SELECT e.status = 'T' AND p.sesja IS NOT NULL,
               (SELECT count(*) FROM ps_eksporty_znaczniki z WHERE z.nr_eksportu = e.nr_eksportu)::integer
          FROM ps_eksporty e LEFT JOIN ps_eksporty_przebiegi p USING (nr_eksportu)
         WHERE e.nr_eksportu = :0)sql",
                                      run);
    if (entry.IsEmpty() || !entry.Value(0, 0).AsBool())
        throw RunTakenOver(QString("Eksport nr %1 został wycofany przez inną stację jako przerwany.").arg(run));
    return entry.Value(0, 1).AsInt();
}

bool Finish(int run, const char* status, const char* confirmation)
{
    // The entry goes only while it names this session, and the journal with it. Its session's start is compared too:
    // a process number may come round again. A station that undoes the run clears the entry's session, so that a
    // Finish waiting for its lock finds it so; the status is asked again for the same reason.
    return db::Execute(R"sql(
        WITH przebieg AS (
                DELETE FROM ps_eksporty_przebiegi p USING pg_stat_activity a
                 WHERE p.nr_eksportu = :0 AND a.pid = pg_backend_pid() AND p.sesja = a.pid
                   AND p.sesja_od = a.backend_start
                RETURNING p.nr_eksportu),
             znaczniki AS (DELETE FROM ps_eksporty_znaczniki WHERE nr_eksportu IN (SELECT nr_eksportu FROM przebieg))
        UPDATE ps_eksporty SET status = :1, potw_status = coalesce(:2, potw_status)
         WHERE nr_eksportu IN (SELECT nr_eksportu FROM przebieg) AND status = 'T')sql",
                       run, status, confirmation ? Variant(confirmation) : Variant::Null()) == 1;
}

void Undo(const ExportFormat& format, int run, const char* status, const char* confirmation)
{
    db::InTransaction([&] {
        TakeBackMarks(format, run);
        db::Execute(R"sql(
            WITH przebieg AS (DELETE FROM ps_eksporty_przebiegi WHERE nr_eksportu = :0)
            UPDATE ps_eksporty SET status = :1, potw_status = coalesce(:2, potw_status)
             WHERE nr_eksportu = :0 AND status = 'T')sql",
                    run, status, confirmation ? Variant(confirmation) : Variant::Null());
    });
}

QStringList UndoAbandoned(const ExportFormat& format)
{
    // A run whose entry is locked is in the middle of a batch, so its station is there. Another user's session shows
    // its process but not its start: a process number that came round again keeps a dead run waiting, never takes a
    // live one for dead. An entry without a session is of a run undone already, whose files are still to remove.
    const auto abandoned = [&] {
        return db::Rows(R"sql(
            SELECT p.nr_eksportu, p.plik FROM ps_eksporty_przebiegi p JOIN ps_eksporty e USING (nr_eksportu)
             WHERE e.komunikat_typ = :0
               AND (e.status IS DISTINCT FROM 'T' OR p.sesja IS NULL OR p.sesja = pg_backend_pid()
                    OR NOT EXISTS (SELECT FROM pg_stat_activity a WHERE a.pid = p.sesja
                                      AND (a.backend_start IS NULL OR a.backend_start = p.sesja_od)))
             ORDER BY p.nr_eksportu FOR UPDATE OF p SKIP LOCKED)sql",
                        format.type);
    };
    // Nearly always there is none, and one look says so; what it finds is looked for again, and undone, under the locks
    // of a transaction.
    if (abandoned().IsEmpty())
        return {};
    QStringList undone;
    std::vector<std::pair<int, QString>> files;
    db::InTransaction([&] {
        const db::Result runs = abandoned();
        for (const db::Row& row : runs) {
            const int run = row[0].AsInt();
            TakeBackMarks(format, run);
            // The entry stays, without a session, until the files are gone.
            db::Execute(R"sql(
                WITH przebieg AS (UPDATE ps_eksporty_przebiegi SET sesja = NULL WHERE nr_eksportu = :0)
                UPDATE ps_eksporty SET status = 'B' WHERE nr_eksportu = :0 AND status = 'T')sql",
                        run);
            files.emplace_back(run, row[1].AsString());
            undone << QString("Wycofano oznaczenia przerwanego eksportu nr %1.").arg(run);
        }
    });
    // Only once the undo is stored: its station may have been only cut off, and a run that got its session back before
    // this transaction ended goes on to keep its file. A file that cannot be removed keeps its entry, and the next run
    // of the type tries again.
    for (const auto& [run, path] : files) {
        for (const QString& file : {path + ".part", path})
            if (!QFile::remove(file) && QFile::exists(file))
                throw Error(QString("[Błąd]  Nie udało się usunąć pliku: %1").arg(file));
        db::Execute(R"sql(DELETE FROM ps_eksporty_przebiegi WHERE nr_eksportu = :0 AND sesja IS NULL)sql", run);
    }
    return undone;
}

} // namespace ExportJournal
