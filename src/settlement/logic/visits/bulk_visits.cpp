/*
 * Builds the list of visits for a bulk save as the product of patients and days, so 2 patients and
 * 3 days give 6 visits.
 */
#include "settlement/logic/visits/bulk_visits.h"

#include "core/structured_data.h"

namespace VisitCompletion {

std::vector<TWizyta> VisitsByDates(const std::vector<QDate>& days, QTime time, const std::vector<int>& patients)
{
    std::vector<int> unique;
    for (const int patient : patients)
        if (patient > 0 && std::ranges::find(unique, patient) == unique.end())
            unique.push_back(patient);
    // A single 0 keeps the loop below running once, so each day still gets its visit.
    if (unique.empty())
        unique.push_back(0);
    std::vector<TWizyta> visits;
    for (const int patient : unique)
        for (const QDate day : days)
            visits.push_back({.patient = patient, .date = QDateTime(day, time)});
    return visits;
}

std::vector<int> SelectedPatients(const TStructuredData* records)
{
    std::vector<int> patients;
    // Null records give an empty list, and records without a positive id_pac are skipped.
    if (records)
        for (const TStructuredData& record : records->Items())
            if (const int patient = record.ValueAt("id_pac").AsInt(); patient > 0)
                patients.push_back(patient);
    return patients;
}

} // namespace VisitCompletion
