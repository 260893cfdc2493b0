/*
 * Registers the activities of the register books with the program: four lists, each with its menu
 * entry, and one printout without an entry of its own. The lists for admissions, procedures and
 * the main book share the same print calls and refresh on return; they differ in rights and in the
 * activity that F6 opens.
 */
#include "registers/package.h"

#include "registers/forms/book_list.h"
#include "registers/prints/book_print.h"
#include "shell/program.h"

void TPF_Rejestry(Program& program)
{
    // These two calls are tied to the form's own actions by tag, so the tags here must stay those
    // that BookList::Build assigns.
    const TBryCallableActivity print{call::Tagged(BookList::kPrint), "Drukuj"};
    const TBryCallableActivity printByRegulation{call::Tagged(BookList::kPrintByRegulation),
                                                 "Drukuj wg formatu rozporządzenia"};
    const Return refresh{{}, RefreshMain()};

    // The ambulance list needs only the right to view books. Its printout is a separate activity,
    // 3041, with rights to patients, medical data and visits, and it takes the book and period
    // from the activity's input.
    program.Add({
        {.id = 3030,
         .rights = {Right::ViewBooks, Right::ViewPatients, Right::ViewMedicalData, Right::ViewVisits},
         .start = StartEntry{Section::Books, "Księga przyjęć"},
         .opens = {Main<TfKsiegaPrzyjec>({}, Op::Refresh, Op::Refresh)},
         .callables = {{kVisitDataActivity, "Dane wizyty", Place::Bar, "F6"}, print, printByRegulation},
         .returns = {refresh}},

        {.id = 3040,
         .rights = {Right::ViewBooks, Right::ViewPatients, Right::ViewMedicalData},
         .start = StartEntry{Section::Books, "Księga zabiegów"},
         .opens = {Main<TfKsiegaZabiegow>({}, Op::Refresh, Op::Refresh)},
         .callables = {{kProcedureDataActivity, "Dane zabiegu", Place::Bar, "F6"}, print, printByRegulation},
         .returns = {refresh}},

        {.id = 3050,
         .rights = {Right::ViewBooks, Right::ViewPatients, Right::ViewMedicalData, Right::ViewVisits},
         .start = StartEntry{Section::Books, "Księga główna"},
         .opens = {Main<TfKsiegaGlowna>({}, Op::Refresh, Op::Refresh)},
         .callables = {{kStayDataActivity, "Dane hospitalizacji", Place::Bar, "F6"}, print, printByRegulation},
         .returns = {refresh}},

        {.id = 3120,
         .rights = {Right::ViewBooks},
         .start = StartEntry{Section::Books, "Księga ratownictwa medycznego"},
         .opens = {Main<TfKsiegaRatMed>({}, Op::Refresh, Op::Refresh)},
         .callables = {{3041, "Drukuj"}}},

        {.id = 3041,
         .rights = {Right::ViewPatients, Right::ViewMedicalData, Right::ViewVisits},
         .opens = {[](TBryRunningActivity& activity) { TrKsiegaRatMed(activity.input).Execute(); }}},
    });
}
