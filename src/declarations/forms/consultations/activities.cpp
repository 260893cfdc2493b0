/*
 * Opens the consultations list for the report row found in the activity's input and refreshes the
 * main form after a called activity returns.
 */
#include "declarations/activities.h"

#include "core/activities/activity_data.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "declarations/forms/consultations/consultations.h"

namespace {

/// The month and contract of the report that the list is opened for; nothing without one.
void OpenConsultations(TBryRunningActivity& activity)
{
    const TStructuredData* report = activity.input.FindPath(QString(kSourceSelection) + "/PORADY");
    if (!report)
        throw Abort();
    // The year comes from the application's work year, while month and contract come from the
    // report row; their order must match the form's keys 0 to 2.
    Main<TfDEKLPoradyPOZ>().With({.keys = {AppCtxGeneral().GetWorkYear(), report->ValueAt("MIESIAC"),
                                           report->ValueAt("UMOWA_NR_NFZ")}})(activity);
}

} // namespace

Activities ConsultationActivities()
{
    return {{.id = 1576,
             .rights = {Right::UseDeclarations},
             .opens = {OpenConsultations},
             .callables = {{1521, "Dane rozliczeniowe wizyty"}},
             .returns = {{{}, RefreshMain()}}}};
}
