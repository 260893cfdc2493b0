/*
 * Lists the distinct group names of tests for filters, and deletes ready-made sets by id. Both
 * GetGroups share one query and differ only in the table.
 */
#include "office/logic/test_catalogue.h"

#include "data/db.h"

namespace {

QStringList GroupsOf(const char* table, EmptyItem empty)
{
    // Spellings that differ only in case give one entry, in the spelling of the lowest id_badania.
    // The condition drops NULL groups too.
    constexpr auto kQuery = R"frag(
        SELECT DISTINCT ON (upper(grupa)) grupa FROM %1 WHERE grupa <> '' ORDER BY upper(grupa), id_badania)frag";
    QStringList groups;
    if (empty == EmptyItem::First)
        groups << QString();
    for (const QString& group : db::Column<QString>(QString(kQuery).arg(table)))
        groups << group;
    return groups;
}

} // namespace

QStringList TBadanieLab::GetGroups(EmptyItem empty)
{
    return GroupsOf("badania_lab", empty);
}

QStringList TBadanieDiag::GetGroups(EmptyItem empty)
{
    return GroupsOf("badania_diag", empty);
}

void TSchematBadanLab::Delete(int scheme)
{
    db::Execute(R"sql(DELETE FROM schematy_badan_lab WHERE id_schematu = :0)sql", scheme);
}

void TSchematZabiegowRehab::Delete(int scheme)
{
    db::Execute(R"sql(DELETE FROM schematy_zabiegow_rehab WHERE id_schematu = :0)sql", scheme);
}
