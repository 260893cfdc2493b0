#include "settlement/activities.h"

#include "core/activities/activity_data.h"
#include "settlement/forms/tools/visit_pickers.h"
#include "settlement/forms/tools/visit_versions_dialog.h"
#include "settlement/logic/tools/browse_rows.h"

namespace {

/// The caller puts the picker's keys at the top of its input, or selects them; each of them must be there.
std::vector<Variant> KeysOf(const TBryRunningActivity& activity, const QStringList& names)
{
    std::vector<Variant> keys;
    for (const QString& name : names) {
        const Variant selected = activity.Selected(name);
        keys.push_back(selected.IsUnassigned() ? activity.input.ByPath(name).GetValue() : selected);
    }
    return keys;
}

/// The chosen visit goes back as "Kolekcja/ID_OPI"; a cancel leaves the output as it was.
template <class Picker>
Step PickVisit(QStringList keys)
{
    return [keys](TBryRunningActivity& activity) {
        const Variant chosen = ChooseRecord<Picker>(KeysOf(activity, keys));
        if (chosen.HasValue())
            activity.output = TStructuredData::CreateList("Kolekcja", {TStructuredData("ID_OPI", chosen)});
    };
}

/// The visits selected in the calling browse, and its statement for "all of them".
void RaiseVersions(TBryRunningActivity& activity)
{
    Variant::List visits;
    if (const TStructuredData* records = activity.input.FindPath(QString(kSourceSelection) + "/records"))
        for (const TStructuredData& record : records->Items())
            visits.push_back(record.ValueAt("id_opi"));
    const std::optional<db::Statement> browse = FindBrowseStatement(activity.input, "opieka");
    Modal<TfPodbijWersjeWizyty>().With({.keys = {Variant(visits), browse ? BrowseStatementValue(*browse) : Variant()},
                                        .start = Op::Edit,
                                        .allow = Op::Edit})(activity);
}

} // namespace

Activities SettlementToolActivities()
{
    return {
        {.id = 1514,
         .opens = {PickVisit<TfWyborWizytyPacjenta>({"NR_KUPONU", "ID_PAC", "DT_OD", "DT_DO", "BEZKUPONOW"})}},
        {.id = 1515, .opens = {PickVisit<TfWyborSkierowaniaPacjenta>({"ID_PAC", "DT_OD", "IDK_JOS", "ID_OPI"})}},
        {.id = 1615, .opens = {RaiseVersions}},
    };
}
