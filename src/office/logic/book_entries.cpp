/*
 * Inserts and deletes the ks_amb row that ties a visit to a number in a book and year.
 */
#include "office/logic/book_entries.h"

#include "data/db.h"
#include "registers/logic/books.h"

namespace TPF_Gabinet_FunDod {

void AddAdmissionBookEntry(int visit, const QString& book, int number, int year)
{
    // A number of kNextBookNumber is drawn from the book inside the same transaction that inserts
    // the row.
    db::InTransaction([&] {
        db::Execute(R"sql(
            INSERT INTO ks_amb (id_opi, idk_ks_przych, ks_przych_rok, ks_przych_nr, ks_przych_nr_rozsz, rowver)
            VALUES (:0, :1, :2, :3, -1, 1))sql",
                    visit, book, year, number == kNextBookNumber ? TKsiega::GetNextNumber(book, year) : number);
    });
}

void DeleteAdmissionBookEntry(int visit)
{
    db::Execute(R"sql(DELETE FROM ks_amb WHERE id_opi = :0)sql", visit);
}

} // namespace TPF_Gabinet_FunDod
