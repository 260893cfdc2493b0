/*
 * Finds a unit's book and hands out, checks and releases the numbers of its entries. A released
 * number waits in wolny_num_ks until GetNextNumber offers it again or finds it taken and deletes
 * it. The placeholder book has no numbering: drawing gives 0, and releasing does nothing.
 */
#include "registers/logic/books.h"

#include "data/db.h"

namespace TKsiega {

QString GetBookOfUnit(const QString& kind, const QString& unit)
{
    if (kind == kNoKind)
        return kPlaceholderBook;
    return db::Scalar<QString>(R"sql(
        SELECT idk_ksiegi FROM ksiega_w_jos JOIN ksiega USING (idk_ksiegi)
         WHERE k_typu_ks = :0 AND idk_jos = :1 ORDER BY idk_ksiegi)sql",
                               kind, unit);
}

QString GetBookNumber(const QString& book)
{
    return db::Scalar<QString>(R"sql(SELECT nr_ksiegi FROM ksiega WHERE idk_ksiegi = :0)sql", book);
}

int GetNextNumber(const QString& book, int year)
{
    // A statement of its own, so that the next one sees what the previous holder of the lock stored.
    if (book == kPlaceholderBook ||
        !db::Exists(R"sql(SELECT 1 FROM ksiega WHERE idk_ksiegi = :0 FOR NO KEY UPDATE)sql", book))
        return 0;
    // With 41 as the last number, and 17 and 20 released but 17 in use again, the row for 17 is
    // deleted and least(42, 20) gives 20. With nothing released, min is null, which least ignores,
    // leaving 42. The offered number keeps its row until a later call sees it taken. A book not
    // numbered by year considers releases of any year.
    return db::Scalar<int>(R"sql(
        WITH released AS (
            SELECT w.rok, w.nr, book_number_is_used(w.idk_ksiegi, w.rok, w.nr) AS is_taken
              FROM wolny_num_ks w JOIN ksiega k USING (idk_ksiegi)
             WHERE idk_ksiegi = :0 AND (w.rok = :1 OR NOT k.czy_numeracja_roczna)
        ), forgotten AS (
            DELETE FROM wolny_num_ks WHERE idk_ksiegi = :0 AND (rok, nr) IN (SELECT rok, nr FROM released WHERE is_taken)
        )
        SELECT least(coalesce(last_book_number(:0, :1), 0) + 1, (SELECT min(nr) FROM released WHERE NOT is_taken)))sql",
                           book, year);
}

int GetLastNumber(const QString& book, int year)
{
    return db::Scalar(R"sql(SELECT last_book_number(:0, :1))sql", book, year).Or(-1).AsInt();
}

bool IsNumberUsed(int year, int number, const QString& book)
{
    return book == kPlaceholderBook ||
           db::Scalar<bool>(R"sql(SELECT book_number_is_used(:0, :1, :2))sql", book, year, number);
}

void ReleaseNumber(const QString& book, int year, int number)
{
    // Selecting from ksiega inserts nothing for an unknown book, and releasing a number twice
    // leaves one row.
    if (number > 0 && book != kPlaceholderBook)
        db::Execute(R"sql(
            INSERT INTO wolny_num_ks (idk_ksiegi, rok, nr)
            SELECT idk_ksiegi, :1, :2 FROM ksiega WHERE idk_ksiegi = :0
            ON CONFLICT DO NOTHING)sql",
                    book, year, number);
}

} // namespace TKsiega
