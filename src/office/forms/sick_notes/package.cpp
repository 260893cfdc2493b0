/*
 * Enters the sick notes into the program in two ways: the list of notes as an activity with its
 * own start entry, and the visit's page as a plug-in of the office window.
 */
#include "office/forms/sick_notes/package.h"

#include "office/forms/office_slots.h"
#include "office/forms/sick_notes/sick_leave_tab.h"
#include "office/forms/sick_notes/sick_note_list.h"

namespace {

Activities SickNoteActivities()
{
    // Of the callables, only 1203 is also listed in returns, which refreshes the main form.
    return {
        {.id = 3028,
         .rights = {Right::ViewPatients},
         .start = StartEntry{Section::Office, "Lista zwolnień", "Wystawione zwolnienia lekarskie"},
         .opens = {Main<TfListaZwolnien>({}, Op::Refresh, Op::Refresh)},
         .callables = {{call::Tagged(TfListaZwolnien::kShow), "Dane zwolnienia"},
                       {1203, "Dane pacjenta"},
                       {call::Tagged(TfListaZwolnien::kMarkIssued), "Wypisano"},
                       {call::Tagged(TfListaZwolnien::kPrint), "Drukuj"},
                       {call::Tagged(TfListaZwolnien::kPrintForEmployer), "Drukuj dla zakładu"}},
         .returns = {{{1203}, RefreshMain()}}},
    };
}

} // namespace

void AddSickNotes(Program& program)
{
    program.Add(SickNoteActivities());
    // The page gets no activity or rights of its own here; it is reached through the office slot.
    PlugIntoOffice<TfGabinetZwolnienia>(program, OfficeSlot::SickNotesPage);
}
