/*
 * Opens the merge dialog for the marked patients and, once they are merged, asks for a refresh at
 * the patient who was kept.
 */
#include "patients/activities.h"

#include "patients/forms/merge/merge_dialog.h"

namespace {

/// Of two marked rows the first stays.
void MergeSelected(TBryRunningActivity& activity)
{
    // With no marked rows the current patient becomes the first.
    TfScalaniePacjentow dialog(activity.Selected("records/[1]/id_pac").Or(activity.Selected("pacjent/id_pac")),
                               activity.Selected("records/[2]/id_pac"));
    if (dialog.ShowModal(Backdrop::Grayed) == ModalResult::Ok)
        activity.output = CreateRefreshData({{"id_pac", dialog.KeptPatient()}});
}

} // namespace

Activities PatientMergeActivities()
{
    return {{.id = 1220, .rights = {Right::ChangePatients}, .opens = {MergeSelected}}};
}
