/*
 * Describes the declaration register to the activity framework: which windows open, which commands
 * they offer, who may use them and what happens when a child activity returns. Visibility is given
 * as predicates, so rights and settings are asked when a menu needs them. Data flows in through
 * the selection that the list publishes, which ChoiceOf and DeleteChosen read back, and returns
 * through AfterChild. The module menu is shared with the other declaration windows, which pass
 * their own code to leave themselves out.
 */
#include "declarations/activities.h"

#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/settings/installation.h"
#include "declarations/forms/register/declaration_register.h"
#include "declarations/logic/declarations.h"
#include "patients/forms/register/patient_register.h"
#include "patients/forms/register/patient_summary.h"
#include "platform/values/format.h"

using namespace TPF_Dekl_FunDod;

namespace {

// Returns a question instead of an answer: the right is looked up at each call, not when the menu
// is put together.
std::function<bool()> With(Right right)
{
    return [right] { return Rights().HasRight(right); };
}

/// The patient register, the caller's when it is one, at the patient that the caller chose; without one nothing opens.
void RegisterOfChosenPatient(TBryRunningActivity& activity)
{
    // Abort stops the activity before its patient register opens.
    if (!activity.Selected("pacjent/id_pac").HasValue())
        throw Abort();
    SharedMain<TfPacjenciKartoteka>({Sel{"pacjent/id_pac"}}, Op::Refresh, Op::Refresh | Op::Delete)(activity);
}

/// The coupon callables belong to an installation that settles coupons, printing them to one that the payer's.
bool UsesCoupons()
{
    // Kinds 1 and 2 both settle coupons. The entry that prints a coupon tests for kind 1 by
    // itself.
    const QString kind = GetAuthorizationKind();
    return kind == u"1" || kind == u"2";
}

/// Deletes the chosen declaration unless the payer has it already.
void DeleteChosen(TBryRunningActivity& activity)
{
    // The id is required, while the installation only completes the question. Answering no throws
    // Abort, so the delete is not reached.
    const int id = activity.Required("poz_deklaracja/lid_dekl", "Brak identyfikatora deklaracji.").AsInt();
    const QString installation = activity.Selected("poz_deklaracja/nr_inst_rum").AsString();
    if (!TMessageBox::Question(Format("Czy na pewno usunąć deklarację nr %d w instalacji %s ?", id, installation)))
        throw Abort();
    // The list already disables this command by the export status of the loaded row, but that row
    // may have grown old. The result of the delete itself decides, and false becomes an error for
    // the user.
    if (!DeleteUnexportedDeclaration(id))
        throw Error("Nie można usunąć wcześniej wyeksportowanej deklaracji");
}

/// The register reloads after the children that change declarations, and always stands on the one that a child
/// names.
void AfterChild(TBryRunningActivity& activity)
{
    // These codes decide only whether the rows are read again. The child's output is passed on in
    // either case, so a child outside this set can still move the list to a declaration. Add the
    // code of a new child here if it changes declarations.
    static const std::vector<int> changing{1702, 1703, 1704, 1705, 1706, 1708, 1709, 1710};
    if (auto* list = activity.MainForm<TfDeklaracje>())
        list->AfterChild(std::ranges::find(changing, Flow().LastFinishedId()) != changing.end(),
                         Flow().LastFinishedOutput());
}

// Puts the register's own commands first and the shared module menu after them. The id is handed
// on because the menu depends on it: activity 1700 gets these same commands without the bulk copy,
// bulk completion and print entries that belong to kDeclarationRegister.
std::vector<TBryCallableActivity> RegisterCallables(int id)
{
    std::vector<TBryCallableActivity> callables{
        {.code = kNewDeclaration, .caption = "Nowa deklaracja", .shortcut = "F7", .when = With(Right::ChangeDeclarations)},
        {.code = kDeclarationData, .caption = "Dane deklaracji", .shortcut = "F6", .when = With(Right::ChangeDeclarations)},
        {.code = kDeleteDeclaration, .caption = "Usuń deklarację", .shortcut = "F8", .when = With(Right::ChangeDeclarations)},
        {.code = kPatientData, .caption = "Dane pacjenta", .shortcut = "F5", .when = With(Right::ViewPatients)},
        {.code = kBulkWithdrawal, .caption = "Zbiorcze Wycofanie Deklaracji", .place = Place::Bottom,
         .when = With(Right::WithdrawDeclarationsInBulk)},
        {.code = 1531, .caption = "Nowe wizyty zbiorczo", .place = Place::Bottom, .when = With(Right::ChangeMedicalData)},
    };
    for (TBryCallableActivity& entry : DeclarationModuleMenu(id))
        callables.push_back(std::move(entry));
    return callables;
}

} // namespace

// Builds the menu for the window whose code is given and skips the entry that would open that
// window again. From kSchoolImport, for example, it offers the summary and the school year change.
std::vector<TBryCallableActivity> DeclarationModuleMenu(int current)
{
    std::vector<TBryCallableActivity> menu;
    const auto add = [&](int code, const char* caption, Right right) {
        menu.push_back({.code = code, .caption = caption, .place = Place::Menu, .when = With(right)});
    };
    if (current != kDeclarationSummary)
        add(kDeclarationSummary, "Zestawienie deklaracji", Right::ViewPatients);
    if (current == kDeclarationRegister) {
        add(kBulkCopy, "Zbiorcze kopiowanie deklaracji", Right::ChangeDeclarations);
        add(kBulkCompletion, "Uzupełnienie danych w deklaracjach", Right::ChangeDeclarations);
        add(kBoxedSubmission, "Wydruk - złożenie", Right::ChangeDeclarations);
    }
    // The declaration dialogs stop here, so they get the summary entry and nothing that would
    // start an import or a year change from an open dialog.
    if (current == kDeclarationData || current == kNewDeclaration || current == kNewDeclarationOfPatient)
        return menu;
    if (current != kSchoolYearChange)
        add(kSchoolYearChange, "Zmiana roku szkolnego", Right::ChangeDeclarations);
    if (current != kSchoolImport)
        add(kSchoolImport, "Import deklaracji medycyny szkolnej", Right::ExchangeDeclarations);
    return menu;
}

// Reads back what TfDeklaracje::RetrieveAFData put in. Without a records node the marked list
// stays empty, and rows is blank unless the started activity is one of those the list counts for.
DeclarationChoice ChoiceOf(const TBryRunningActivity& activity)
{
    DeclarationChoice choice;
    if (const TStructuredData* records = activity.input.FindPath(QString(kSourceSelection) + "/records"))
        for (const TStructuredData& record : records->Items())
            choice.marked.push_back({record.ValueAt("lid_dekl").AsInt(), record.ValueAt("nr_inst_rum").AsString()});
    choice.filter = activity.Selected("summary/filter").AsString();
    choice.rows = activity.Selected("summary/rows").AsString();
    choice.selected = activity.Selected("summary/selected").AsInt();
    return choice;
}

Activities DeclarationRegisterActivities()
{
    // One step serves both browses, so the patient summary below the list is the same in each.
    const Step summary = Lower<TfPacjenciKartoteka_aux>({}, Op::Refresh, Op::Refresh);
    // The two browses differ in their code, start entry and return handling. Activity 1700 has
    // neither a start entry nor a return handler, so it has no place in the start menu and does
    // not run AfterChild.
    const auto browse = [&](int id, std::optional<StartEntry> start, std::vector<Return> returns) {
        return Activity{.id = id,
                        .rights = {Right::UseDeclarations, Right::ViewDeclarations},
                        .start = std::move(start),
                        .opens = {Main<TfDeklaracje>({}, Op::Refresh, Op::Refresh), summary},
                        .callables = RegisterCallables(id),
                        .returns = std::move(returns)};
    };
    return {
        browse(1700, {}, {}),
        browse(kDeclarationRegister, StartEntry{Section::Declarations, "Przegląd deklaracji"}, {{{}, AfterChild}}),
        {.id = kDeleteDeclaration,
         .rights = {Right::UseDeclarations, Right::ChangeDeclarations},
         .opens = {DeleteChosen}},
        // The settlement's patient register with the declarations of the chosen patient below it.
        {.id = 1533,
         .opens = {RegisterOfChosenPatient,
                   Lower<TfDeklaracje>({}, Op::Refresh, Op::Refresh, TfDeklaracje::kPatientMode)},
         .callables = {{1202, "Nowy pacjent"},
                       {kPatientData, "Dane pacjenta"},
                       {call::kDelete, "&Usuń pacjenta", Place::Menu},
                       {1214, "&Drukuj", Place::Menu},
                       {1220, "&Scalanie pacjentów", Place::Menu},
                       {.code = 1240, .caption = "&Wydruk wolnych kuponów", .place = Place::Menu, .when = UsesCoupons},
                       {.code = 1215, .caption = "Drukuj kupon", .when = [] { return GetAuthorizationKind() == u"1"; }},
                       {.code = 1216, .caption = "Rejestruj kupon", .when = UsesCoupons}},
         .lowerCallables = {{kNewDeclarationOfPatient, "Nowa deklaracja", Place::Bar, "F7"},
                            {kDeclarationData, "Dane deklaracji", Place::Bar, "F6"},
                            {kDeleteDeclaration, "Usuń deklarację", Place::Bar, "F8"}},
         .returns = {{{kNewDeclarationOfPatient, kDeclarationData, kDeleteDeclaration}, RefreshLower()},
                     {{1202, kPatientData}, RefreshMain()}}},
    };
}
