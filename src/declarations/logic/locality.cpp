/*
 * Ranks the localities of patients who share the postal code and copies the leading one into the
 * record, with every refusal placed before the record is touched.
 */
#include "declarations/logic/locality.h"

#include "core/message_box.h"
#include "data/db.h"
#include "platform/dataset/dataset.h"

bool TPF_Dekl_FunDod::SuggestLocalityForPostalCode(Dataset& patient, const QString& prefix, const QString& question)
{
    // The join drops patients whose locality is missing from miejscowosc; a tie can go either way.
    const auto locality = db::FirstRow(R"sql(
        SELECT m.kod_miejsc, m.kod_gminy AS kod_teryt, m.nazwa AS miasto
          FROM (SELECT kod_miejsc, count(*) AS ilu FROM pacjent WHERE kod_poczt = :0 GROUP BY kod_miejsc) p
          JOIN miejscowosc m USING (kod_miejsc)
         ORDER BY p.ilu DESC LIMIT 1)sql",
                                       patient[prefix + "kod_poczt"].Value());
    if (!locality)
        return false;

    const QStringList columns{"kod_miejsc", "kod_teryt", "miasto"};
    // Blank or equal fields lose nothing, so they do not trigger the question.
    const bool replaces = std::any_of(columns.begin(), columns.end(), [&](const QString& column) {
        const Variant present = patient[prefix + column].Value();
        return !present.IsBlank() && present != (*locality)[column];
    });
    if (replaces && !question.isEmpty() && !TMessageBox::Question(question))
        return false;

    patient.Edit();
    for (const QString& column : columns)
        patient[prefix + column] = (*locality)[column];
    return true;
}
