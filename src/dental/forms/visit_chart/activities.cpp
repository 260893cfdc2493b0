#include "dental/forms/visit_chart/activities.h"

#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/chart_writers.h"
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
    const Variant patient = value("ID_PAC");
    Main<TfStomatologia_DiagramZ>()
        .With({.keys = {patient, value("ID_OPI"), value("IDK_JOS"),
                        TPF_RozlNfz_FunDod::GetPatientAge(patient.AsInt()), value("DT_OD"), value("DT_DO"),
                        value("PERS_REAL"), value("CZY_KOMERCYJNA").AsBool()},
               .start = Op::Refresh,
               .allow = Op::Refresh | Op::New | Op::Edit})(activity);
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
    Main<TfStomatologia_DiagramZ>()
        .With({.keys = {patient, Variant(), Variant(), TPF_RozlNfz_FunDod::GetPatientAge(id)},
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
