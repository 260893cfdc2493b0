/*
 * Talks to PostgreSQL through libpq's own calls, on a connection opened with the settings of the
 * default one. Each method sends one command, compares the status of its result with the one that
 * such a command must give, and throws Error with the connection's message if they differ. Results
 * are held with PQclear as their deleter, so a throw frees them too.
 */
#include "bench/support/bare_libpq.h"

#include "platform/postgres/connection.h"

#include <libpq-fe.h>

BareLibpq::BareLibpq()
{
    const db::ConnectionSettings& settings = db::DefaultConnection().Settings();
    connection_.reset(PQsetdbLogin(qPrintable(settings.host), qPrintable(settings.port), nullptr, nullptr,
                                   qPrintable(settings.database), qPrintable(settings.user), nullptr),
                      PQfinish);
}

std::shared_ptr<pg_result> BareLibpq::Fetch(const char* sql, const char* parameter)
{
    // Without a parameter the count is 0 and libpq doesn't look at the array. The server infers
    // the type of $1, and the values come back as text.
    std::shared_ptr<pg_result> rows(
        PQexecParams(connection_.get(), sql, parameter ? 1 : 0, nullptr, &parameter, nullptr, nullptr, 0), PQclear);
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        throw Error(PQerrorMessage(connection_.get()));
    return rows;
}

void BareLibpq::Execute(const char* sql)
{
    const std::shared_ptr<pg_result> done(PQexec(connection_.get(), sql), PQclear);
    if (PQresultStatus(done.get()) != PGRES_COMMAND_OK)
        throw Error(PQerrorMessage(connection_.get()));
}

qint64 BareLibpq::CopyOut(const char* sql, QByteArray* rows)
{
    const std::shared_ptr<pg_result> started(PQexec(connection_.get(), sql), PQclear);
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT)
        throw Error(PQerrorMessage(connection_.get()));
    qint64 bytes = 0;
    char* buffer = nullptr;
    // Each call waits for one row in a buffer that libpq allocates, freed in the loop's step. Both
    // the end (-1) and an error (-2) stop the loop; the result read next tells which it was.
    for (int length; (length = PQgetCopyData(connection_.get(), &buffer, 0)) > 0; PQfreemem(buffer)) {
        bytes += length;
        if (rows)
            rows->append(buffer, length);
    }
    const std::shared_ptr<pg_result> finished(PQgetResult(connection_.get()), PQclear);
    if (PQresultStatus(finished.get()) != PGRES_COMMAND_OK)
        throw Error(PQerrorMessage(connection_.get()));
    // libpq holds a command as finished only when PQgetResult has given null.
    while (pg_result* rest = PQgetResult(connection_.get()))
        PQclear(rest);
    return bytes;
}

void BareLibpq::Copy(const char* sql, const QByteArray& rows)
{
    pg_conn* connection = connection_.get();
    const std::shared_ptr<pg_result> started(PQexec(connection, sql), PQclear);
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw Error(PQerrorMessage(connection));
    // The null message ends the COPY normally; a text there would make the server fail it.
    if (PQputCopyData(connection, rows.constData(), static_cast<int>(rows.size())) != 1 ||
        PQputCopyEnd(connection, nullptr) != 1)
        throw Error(PQerrorMessage(connection));
    const std::shared_ptr<pg_result> ended(PQgetResult(connection), PQclear);
    if (PQresultStatus(ended.get()) != PGRES_COMMAND_OK)
        throw Error(PQerrorMessage(connection));
}
