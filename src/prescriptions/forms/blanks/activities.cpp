/*
 * Offers the blank prescription dialog under two activity numbers, both through one opener that
 * passes the selected patient's id as key 0.
 */
#include "prescriptions/activities.h"

#include "core/activities/activity_data.h"
#include "core/activities/running_activity.h"
#include "prescriptions/forms/blanks/blank_prescriptions.h"

namespace {

constexpr int kBlankPrescriptions = 1237;
constexpr int kBlankPrescriptionsInOffice = 3042;

void OpenBlankPrescriptions(TBryRunningActivity& activity)
{
    // Read without an error message of its own, unlike the coupon activity, because this dialog
    // also works without a patient.
    const Variant patient = GetSelectionValue(activity.input, "pacjent/id_pac");
    Modal<TfReceptyWydruk>().With({.keys = {patient.AsInt()}, .start = Op::None, .allow = {}})(activity);
}

} // namespace

Activities BlankPrescriptionActivities()
{
    return {
        {.id = kBlankPrescriptions, .opens = {OpenBlankPrescriptions}},
        {.id = kBlankPrescriptionsInOffice, .opens = {OpenBlankPrescriptions}},
    };
}
