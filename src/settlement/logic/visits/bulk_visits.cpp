#include "settlement/logic/visits/bulk_visits.h"

#include "core/structured_data.h"
#include "data/db.h"

#include <QHash>

namespace VisitCompletion {

std::vector<TWizyta> VisitsByDates(const std::vector<QDate>& days, QTime time, const std::vector<int>& patients)
{
    std::vector<int> unique;
    for (const int patient : patients)
        if (patient > 0 && std::ranges::find(unique, patient) == unique.end())
            unique.push_back(patient);
    QHash<int, TWizyta> known;
    if (!unique.empty()) {
        QStringList ids;
        for (const int patient : unique)
            ids << QString::number(patient);
        for (const db::Row& row : db::Rows(R"sql(
                SELECT id_pac, uprawnienia_po, uprawnienie, kod_kasa_ch FROM pacjent
                 WHERE id_pac = ANY (string_to_array(CAST(:0 AS text), ',')::integer[]))sql",
                                           ids.join(',')))
            known.insert(row["id_pac"].AsInt(), {.patient = row["id_pac"].AsInt(),
                                                 .entitlementsPo = row["uprawnienia_po"].AsString(),
                                                 .entitlement = row["uprawnienie"].AsString(),
                                                 .payerBranch = row["kod_kasa_ch"].AsString()});
    } else {
        unique.push_back(0);
    }
    std::vector<TWizyta> visits;
    for (const int patient : unique)
        for (const QDate day : days) {
            TWizyta visit = known.value(patient, TWizyta{.patient = patient});
            visit.date = QDateTime(day, time);
            visits.push_back(visit);
        }
    return visits;
}

std::vector<int> SelectedPatients(const TStructuredData* records)
{
    std::vector<int> patients;
    if (records)
        for (const TStructuredData& record : records->Items())
            if (const int patient = record.ValueAt("id_pac").AsInt(); patient > 0)
                patients.push_back(patient);
    return patients;
}

} // namespace VisitCompletion
