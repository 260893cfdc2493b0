/*
 * Prints declaration forms for what the calling window has chosen, and lists the menu entries that
 * start these prints. The withdrawal and the two submission forms take one declaration through
 * FirstChosen, while the boxed sheets take a list of patients. The menu and the activities are
 * joined by the same four codes, so a new print needs an entry in both.
 */
#include "declarations/activities.h"

#include "core/activities/activity_data.h"
#include "core/rights.h"
#include "data/db.h"
#include "declarations/prints/print_entries.h"

namespace {

// An id of 0 with an empty installation means that nothing was chosen.
struct Printed {
    int id = 0;
    QString installation;
};

/// The declaration that the dialog shows, or else the first that the browse's filter selects.
Printed FirstChosen(const TBryRunningActivity& activity)
{
    // An id above 0 wins, and the filter is then not run at all.
    if (const Variant id = activity.Selected("poz_deklaracja/lid_dekl"); id.AsInt() > 0)
        return {id.AsInt(), activity.Selected("poz_deklaracja/nr_inst_rum").AsString()};
    const QString filter = activity.Selected("summary/filter").AsString();
    if (filter.isEmpty())
        return {};
    // The filter is the browse's own query of declaration ids and installations.
    const auto row = db::FirstRow(filter);
    // Columns are read by position, so the filter has to select the id first and the installation
    // second.
    return row ? Printed{(*row)[0].AsInt(), (*row)[1].AsString()} : Printed{};
}

void PrintWithdrawal(TBryRunningActivity& activity)
{
    const Printed chosen = FirstChosen(activity);
    TDeklRapMainFun::PrintWithdrawal(chosen.id, chosen.installation);
}

void PrintOldForm(TBryRunningActivity& activity)
{
    const Printed chosen = FirstChosen(activity);
    TDeklRapMainFun::PrintDeclarationOld(chosen.id, chosen.installation, {}, true, true);
}

void PrintNewForm(TBryRunningActivity& activity)
{
    const Printed chosen = FirstChosen(activity);
    TDeklRapMainFun::PrintDeclarationNew(chosen.id, -1, -1, chosen.installation, true);
}

// Takes the patient of each marked declaration, so a patient with two marked ones is passed on
// twice. Only when no records came with the call does it fall back to the single patient.
void PrintBoxedSheets(TBryRunningActivity& activity)
{
    std::vector<int> patients;
    if (const TStructuredData* records = activity.input.FindPath(QString(kSourceSelection) + "/records"))
        for (const TStructuredData& record : records->Items())
            patients.push_back(record.ValueAt("id_pac").AsInt());
    if (patients.empty())
        patients.push_back(
            activity.Required("poz_deklaracja/id_pac", "Brak identyfikatora pacjenta.").AsInt());
    TDeklRapMainFun::PrintBoxedSheets(patients);
}

} // namespace

std::vector<TBryCallableActivity> DeclarationPrintMenu()
{
    return {{.code = kBoxedSubmission, .caption = "Wydruk - złożenie", .place = Place::Menu},
            {.code = kNewFormSubmission, .caption = "Wydruk - złożenie (nowy wzór)", .place = Place::Menu},
            {.code = kOldFormSubmission, .caption = "Wydruk - złożenie (stary wzór)", .place = Place::Menu},
            {.code = kWithdrawalPrint, .caption = "Wydruk - wycofanie", .place = Place::Menu}};
}

Activities DeclarationPrintActivities()
{
    // The four prints share one set of rights and differ only in their code and function.
    const auto print = [](int id, void (*run)(TBryRunningActivity&)) {
        return Activity{.id = id, .rights = {Right::UseDeclarations, Right::ViewDeclarations}, .opens = {run}};
    };
    return {print(kWithdrawalPrint, PrintWithdrawal), print(kOldFormSubmission, PrintOldForm),
            print(kNewFormSubmission, PrintNewForm), print(kBoxedSubmission, PrintBoxedSheets)};
}
