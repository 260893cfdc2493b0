/*
 * Reads the bill that a refund export sends and refuses the export when no bill number was found.
 */
#include "payer_export/logic/ref/ref_bill.h"

#include "data/db.h"

bool RefBill::Load(const Variant& key)
{
    if (key.AsString().isEmpty())
        return false;
    id = key.AsString().toInt();
    // Cleared before the query, so that an id without a row does not keep the data of a bill
    // loaded earlier.
    month = 0;
    contract.clear();
    number.clear();
    for (const db::Row& row :
         db::Rows(R"sql(SELECT miesiac, umowa_nr, nr_rachunku FROM ps_rachunek WHERE id_rachunku = :0)sql", id)) {
        month = row[0].AsInt();
        contract = row[1].AsString();
        number = row[2].AsString();
    }
    return true;
}

bool RefBill::CanExport(const ExportProgress& progress) const
{
    if (!number.isEmpty())
        return true;
    if (progress)
        progress(ProgressKind::Information, "Nie podano numeru rachunku.", 0);
    return false;
}
