// libpq with nothing of ours around it: the yardstick of the benchmarks that are stated as ratios.
#pragma once

#include <QByteArray>

#include <memory>

struct pg_conn;
struct pg_result;

/// A second connection to the database of the default one.
class BareLibpq {
public:
    BareLibpq();

    /// `parameter`, if given, is "$1". The rows live as long as the pointer.
    std::shared_ptr<pg_result> Fetch(const char* sql, const char* parameter = nullptr);
    /// A statement that gives no rows.
    void Execute(const char* sql);
    /// Runs "COPY (...) TO STDOUT" and reads all that it sends, into `rows` if given; gives the number of bytes.
    qint64 CopyOut(const char* sql, QByteArray* rows = nullptr);

    /// `COPY ... FROM STDIN` of `rows`, in the text format: the floor of a job that writes as many rows.
    void Copy(const char* sql, const QByteArray& rows);

private:
    std::shared_ptr<pg_conn> connection_;
};
