/*
 * Reads the server's localtimestamp, which PostgreSQL holds fixed within a transaction.
 */
#include "data/server_clock.h"

#include "data/db.h"

QDateTime GetServerTimestamp()
{
    return db::Scalar<QDateTime>(R"sql(SELECT localtimestamp)sql");
}
