/*
 * Declares the activity that opens a patient's document list, with its commands: edit, delete and
 * one adding command per kind of document. The list needs a selected patient as its key.
 */
#include "patients/activities.h"

#include "patients/forms/documents/document_list.h"

namespace {

// The kind travels inside the command's code, which tells the adding commands apart; hint and icon
// are the same for all of them.
TBryCallableActivity Adding(TfPacDokumenty::Kind kind, const QString& caption)
{
    return {.code = call::Tagged(kind), .caption = caption, .hint = "Dodaj dokument", .icon = "list-add"};
}

} // namespace

Activities PatientDocumentActivities()
{
    return {
        {.id = 1243,
         .rights = {Right::ViewPatients},
         .opens = {Main<TfPacDokumenty>({kSelectedPatient})},
         .callables = {{call::kEdit, "Dane"},
                       {call::kDelete, "Usuń"},
                       Adding(TfPacDokumenty::kEntitlement, "Uprawnienie"),
                       Adding(TfPacDokumenty::kAuthorisation, "Upoważnienie"),
                       Adding(TfPacDokumenty::kEuDocument, "Dokument UE"),
                       Adding(TfPacDokumenty::kDecision, "Decyzja"),
                       Adding(TfPacDokumenty::kOtherBasis, "Dokument uprawniający"),
                       Adding(TfPacDokumenty::kOtherInsurance, "Inne ubezpieczenie")}},
    };
}
