/*
 * Offers activity 3043, which checks the user's rights, demands a patient id and opens the
 * prescriptions page for that patient with refresh, edit and delete allowed and parameter 1.
 */
#include "prescriptions/activities.h"

#include "core/activities/running_activity.h"
#include "core/rights.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "shell/activity.h"

namespace {

constexpr int kPrescriptionsWithoutVisit = 3043;

/// Either right opens the page; what each allows is the page's matter.
void OpenPrescriptionsWithoutVisit(TBryRunningActivity& activity)
{
    // The first right is tested without a message, so the refusal shown names the second; Abort
    // then ends the opening before the patient id is read.
    if (!Rights().HasRight(Right::PrescribeWithoutVisit) &&
        !Rights().HasRight(Right::RepeatPrescriptionsWithoutVisit, Refusal::Shown))
        throw Abort();
    const Variant patient = activity.Required("pacjent/id_pac", "Brak identyfikatora pacjenta.");
    Main<TfGabinetRecepty>().With({.keys = {patient}, .allow = Op::Refresh | Op::Edit | Op::Delete, .param = 1})(
        activity);
}

} // namespace

Activities PrescriptionActivities()
{
    return {
        {.id = kPrescriptionsWithoutVisit,
         .opens = {OpenPrescriptionsWithoutVisit},
         .callables = {{call::Tagged(prescriptions_tag::kPrintAll), "Drukuj recepty", Place::Bar}}},
    };
}
