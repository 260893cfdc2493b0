// A bulk save: one visit for each day chosen, or for each patient selected in the calling list, or both, saved at
// once with the panel's data.
#include "platform/values/clock.h"
#include "settlement/forms/dictionaries/date_choice.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/visits/bulk_visits.h"

std::vector<int> TfRozlUzupelnianieSwiadczen::BulkSelection() const
{
    const Variant selected = ExtraValue(0);
    if (!GetKeyValue(3).AsBool() || selected.IsBlank())
        return {};
    std::vector<int> patients;
    for (const Variant& patient : selected.AsList())
        if (patient.AsInt() > 0 && std::ranges::find(patients, patient.AsInt()) == patients.end())
            patients.push_back(patient.AsInt());
    return patients.size() < 2 ? std::vector<int>{} : patients;
}

void TfRozlUzupelnianieSwiadczen::StartBulkForSelection()
{
    const std::vector<int> patients = BulkSelection();
    bulkForSelection_ = !patients.empty();
    // A day that is none: the visits take the dates of the form.
    visitsToSave_ = bulkForSelection_ ? VisitCompletion::VisitsByDates({QDate()}, {}, patients)
                                      : std::vector<VisitCompletion::TWizyta>{};
}

void TfRozlUzupelnianieSwiadczen::AddVisitsByDates()
{
    EndBulkMode();
    const auto choice = TfSluKalendarz::ChooseDates(Field("dt_od").AsDate(), false);
    if (!choice || choice->dates.empty())
        return;
    const QTime now = Now().time();
    const auto first = std::ranges::min(choice->dates), last = std::ranges::max(choice->dates);
    if (choice->dates.size() == 1) {
        // One day is no bulk of dates, but the patients selected still have a visit each.
        StartBulkForSelection();
    } else {
        std::vector<int> patients = BulkSelection();
        if (patients.empty())
            patients = {patient_.AsInt()};
        bulkForSelection_ = patients.size() > 1;
        // Patient by patient, each day of each, read in one statement.
        visitsToSave_ = VisitCompletion::VisitsByDates(choice->dates, now, patients);
        bulkByDates_ = true;
    }
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    dsetMain.Set({{"dt_od", QDateTime(first, now)}, {"dt_opi_do", last.startOfDay()}});
}
