/*
 * Reads and changes rows of slu_poz_w_filtrze, where one list is the set of rows sharing system,
 * dictionary, filter and three parameters. Adding and removing both go through ChangesOneRow,
 * which takes the affected-row count as its answer.
 */
#include "data/dictionaries/preferred_items.h"

#include "data/db.h"

namespace {

// Values are bound in a fixed order, so each statement must use :3 for the code and :4 to :6 for
// the parameters. A blank code gives false without reaching the database.
bool ChangesOneRow(const char* statement, const PreferredList& list, const QString& code)
{
    return !code.trimmed().isEmpty() && db::Execute(statement, list.systemCode, list.dictName, list.filterId, code,
                                                    list.par1, list.par2, list.par3) == 1;
}

} // namespace

QStringList PreferredItems(const PreferredList& list)
{
    const auto codes =
        db::Column<QString>(R"sql(
        SELECT kod_poz_sl FROM slu_poz_w_filtrze
         WHERE (kod_systemu, id_slow, id_filtru, wart_par_1, wart_par_2, wart_par_3) = (:0, :1, :2, :3, :4, :5))sql",
                            list.systemCode, list.dictName, list.filterId, list.par1, list.par2, list.par3);
    return {codes.begin(), codes.end()};
}

bool AddPreferredItem(const PreferredList& list, const QString& code)
{
    // A duplicate inserts zero rows and so gives false rather than an error.
    return ChangesOneRow(R"sql(
        INSERT INTO slu_poz_w_filtrze (kod_systemu, id_slow, id_filtru, kod_poz_sl, wart_par_1, wart_par_2, wart_par_3)
        VALUES (:0, :1, :2, :3, :4, :5, :6)
        ON CONFLICT DO NOTHING)sql",
                         list, code);
}

bool RemovePreferredItem(const PreferredList& list, const QString& code)
{
    return ChangesOneRow(R"sql(
        DELETE FROM slu_poz_w_filtrze
         WHERE kod_systemu = :0 AND id_slow = :1 AND id_filtru = :2 AND kod_poz_sl = :3
           AND wart_par_1 = :4 AND wart_par_2 = :5 AND wart_par_3 = :6)sql",
                         list, code);
}
