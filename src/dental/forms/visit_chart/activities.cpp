#include "dental/forms/visit_chart/activities.h"

#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/chart_writers.h"
#include "dental/logic/visit_chart_rows.h"
#include "settlement/logic/lookups.h"

namespace {

/// The visit comes from the form that starts it, under "stomatologia".
void OpenVisitChart(TBryRunningActivity& activity)
{
    const TStructuredData* visit = activity.input.FindPath(QString(kSourceSelection) + "/STOMATOLOGIA");
    if (!visit)
        throw Abort();
    const auto value = [&](const char* field) {
        const TStructuredData* found = visit->FindField(field);
        return found ? found->GetValue() : Variant();
    };
    // What the chart needs of a visit that is still being entered.
    const std::pair<const char*, const char*> required[] = {
        {"IDK_JOS", "Aby uzupełnić diagram zębowy należy wypełnić komórkę realizującą."},
        {"ID_PAC", "Aby uzupełnić diagram zębowy należy wypełnić pacjenta."},
        {"DT_OD", "Aby uzupełnić diagram zębowy należy wypełnić datę początku realizacji."},
        {"DT_DO", "Aby uzupełnić diagram zębowy należy wypełnić datę końca realizacji."},
    };
    for (const auto& [field, message] : required)
        if (value(field).IsBlank()) {
            TMessageBox::Info(message);
            throw Abort();
        }
    // With all seven of the caller's datasets the chart only posts into them, and the caller saves them.
    std::array<Dataset*, 7> datasets{};
    const char* names[] = {"DS_DIAGRAM", "DS_DIAGELEM", "DS_DIAGELEMSKL", "DS_USLUGI",
                           "DS_ROZL",    "DS_PROC",     "DS_USLUGI_KOMER"};
    for (std::size_t i = 0; i < datasets.size(); ++i)
        try {
            datasets[i] = value(names[i]).AsHandle<Dataset*>();
        } catch (const std::exception&) {
            // Not a dataset: the chart keeps rows of its own.
        }
    std::vector<Variant> extras;
    VisitChartRows* rows = VisitChartRows::Of(datasets);
    if (rows)
        extras.push_back(Variant::Handle(rows));
    // Rows of the chart's own belong to a stored visit; the caller's go into its visit when it saves it.
    if (!rows && value("ID_OPI").IsBlank()) {
        TMessageBox::Info("Aby uzupełnić diagram zębowy należy zapisać wizytę.");
        throw Abort();
    }
    const Variant patient = value("ID_PAC");
    Main<TfStomatologia_DiagramZ>().With(
        {.keys = {patient, value("ID_OPI"), value("IDK_JOS"), TPF_RozlNfz_FunDod::GetPatientAge(patient.AsInt()),
                  value("DT_OD"), value("DT_DO"), value("PERS_REAL"), value("CZY_KOMERCYJNA").AsBool()},
         .start = Op::Refresh,
         .allow = Op::Refresh | Op::New | Op::Edit,
         .extras = extras})(activity);
}

void OpenPatientCharts(TBryRunningActivity& activity)
{
    const TStructuredData* selection = activity.input.FindPath(QString(kSourceSelection) + "/PACJENT");
    if (!selection)
        throw Abort();
    const TStructuredData* field = selection->FindField("ID_PAC");
    const Variant patient = field ? field->GetValue() : Variant();
    bool isNumber = false;
    const int id = patient.AsString().toInt(&isNumber);
    if (!TStom_FunDod::PatientHasDiagram(isNumber ? id : 0)) {
        TMessageBox::Info("Pacjent nie posiada jeszcze żadnych diagramów w systemie");
        throw Abort();
    }
    Main<TfStomatologia_DiagramZ>().With(
        {.keys = {patient, Variant(), Variant(), TPF_RozlNfz_FunDod::GetPatientAge(id)},
         .start = Op::Refresh,
         .allow = Op::Refresh,
         .param = 1})(activity);
}

} // namespace

Activities VisitChartActivities()
{
    return {
        {.id = kVisitDentalChart, .rights = {Right::UseDentalChart}, .opens = {OpenVisitChart}},
        {.id = kPatientDentalCharts, .rights = {Right::UseDentalChart}, .opens = {OpenPatientCharts}},
    };
}
