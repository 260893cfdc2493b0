/*
 * Declares two activities over the same patient register: one is started from the menu for daily
 * work, the other serves a caller that needs patients chosen. Both put the register above and the
 * patient summary below, and list the calls offered there with their captions, places and keys.
 * After the calls that may change a patient, the register is refreshed by id_pac.
 */
#include "patients/activities.h"

#include "patients/forms/register/patient_register.h"
#include "patients/forms/register/patient_summary.h"

Activities PatientRegisterActivities()
{
    // One description of the lower form serves both activities, so a change here reaches both.
    const Step summary = Lower<TfPacjenciKartoteka_aux>({}, Op::Refresh, Op::Refresh);
    // Deletion is allowed in the first activity only; the second opens the register with
    // kSelectMode and offers the choice instead.
    return {
        {.id = 1210,
         .rights = {Right::ViewPatients},
         .start = StartEntry{Section::Daily, "REJESTRACJA", "Kartoteka pacjentów", "group"},
         .opens = {Main<TfPacjenciKartoteka>({}, Op::Refresh, Op::Refresh | Op::Delete), summary},
         .callables = {{1202, "Nowy", Place::Bar, "F7"},
                       {1203, "Dane", Place::Bar, "F6"},
                       {.code = 1206, .caption = "Uwagi", .icon = "document-edit"},
                       {.code = 1243, .caption = "Dokumenty", .icon = "folder-documents"},
                       {call::kDelete, "&Usuń pacjenta", Place::Menu},
                       {1220, "&Scalanie pacjentów", Place::Menu},
                       {1214, "Dane pacjenta", Place::Print},
                       {1238, "Oświadczenie/upoważnienie (A4)", Place::Print},
                       {1239, "Oświadczenie/upoważnienie (A5)", Place::Print},
                       {1241, "Zgoda na badanie (A4)", Place::Print},
                       {1242, "Zgoda na badanie (A5)", Place::Print},
                       {1024, "&Konfiguracja", Place::Config}},
         .returns = {{{1202, 1203, 1206}, RefreshMain("id_pac")}}},

        // Gives the register's selection to a caller that needs one or several patients.
        {.id = 1201,
         .rights = {Right::ViewPatients},
         .opens = {Main<TfPacjenciKartoteka>({Sel{"pacjent/id_pac"}}, Op::Refresh, Op::Refresh | Op::Choice,
                                             TfPacjenciKartoteka::kSelectMode),
                   summary},
         .callables = {{call::kChoice, "Wybierz pacjenta"},
                       {1204, "Nowy", Place::Bar, "F7"},
                       {1205, "Dane", Place::Bar, "F6"}},
         .returns = {{{1204, 1205}, RefreshMain("id_pac")}}},
    };
}
