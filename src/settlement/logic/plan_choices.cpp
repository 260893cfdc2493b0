/*
 * Fills the pick lists of contracts and distinguishers from the places in the settlement plan.
 * Each list is narrowed by the other value when that one is given. PlanRows reads the matching
 * pairs, and ChoicesOf takes one column of them and finds the entry to select.
 */
#include "settlement/logic/plan_choices.h"

#include "data/db.h"

namespace TPF_RozlNfz_FunDod {

namespace {

db::Result PlanRows(const PlanPlace& place, const QString& contract, const Variant& distinguisher)
{
    return db::Rows(R"sql(
        SELECT DISTINCT umowa_nr, wyroznik FROM ps_plan_miejsca
         WHERE umowa_rok = :0 AND (:1 = 0 OR miesiac = :1) AND (:2 IS NULL OR kod_nfz = :2)
           AND (:3 IS NULL OR kod_prod = :3) AND (:4 IS NULL OR umowa_nr = :4) AND (:5 IS NULL OR wyroznik = :5)
         ORDER BY umowa_nr, wyroznik)sql",
                    place.year, place.month, place.cellCode, place.product, contract, distinguisher);
}

PlanChoices ChoicesOf(const db::Result& rows, const char* column, const QString& current, Choice choice)
{
    QStringList entries;
    for (const db::Row& row : rows)
        entries << row[column].AsString();
    // DISTINCT works on pairs, so a contract with two distinguishers arrives twice in the contract
    // column.
    entries.removeDuplicates();

    const int selected = entries.size() == 1 ? 0 : static_cast<int>(entries.indexOf(current));
    if (choice == Choice::Required)
        return {entries, selected};
    // The blank entry shifts the index by one: a match at 2 becomes 3, and -1 becomes 0, which
    // selects the blank entry.
    return {QStringList{QString()} + entries, selected + 1};
}

} // namespace

PlanChoices ListPlanContracts(const QString& current, const PlanPlace& place, const Variant& distinguisher,
                              Choice choice)
{
    return ChoicesOf(PlanRows(place, {}, distinguisher), "umowa_nr", current, choice);
}

PlanChoices ListPlanDistinguishers(const QString& current, const PlanPlace& place, const QString& contract,
                                   Choice choice)
{
    return ChoicesOf(PlanRows(place, contract, {}), "wyroznik", current, choice);
}

} // namespace TPF_RozlNfz_FunDod
