/*
 * Builds the table of activities around the monthly settlement reports: the report list, its
 * commands, the printouts, the contract plan views and the bulk work on positions.
 * ReportActivities pairs each activity's id with the steps that open it and, where needed, with
 * rights, callable activities and refreshes on return. The steps read what the user selected by
 * paths such as DANE_PS_SPRAWOZDANIA/umowa_rok, so they depend on the names under which the
 * calling forms publish their selection. A step that lacks its selection throws Abort; otherwise
 * it hands the values to TRNSprawozdanieImpl, a form or TRozlRapMain.
 */
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "settlement/activities.h"
#include "core/activities/activity_data.h"
#include "settlement/forms/reports/bulk_correction.h"
#include "settlement/forms/reports/bulk_marking.h"
#include "settlement/forms/reports/financial_report_form.h"
#include "settlement/forms/reports/performed_services.h"
#include "settlement/forms/reports/plan_realisation.h"
#include "settlement/forms/reports/report_parameters.h"
#include "settlement/forms/reports/report_closing.h"
#include "settlement/forms/reports/reports_browse.h"
#include "settlement/logic/reports/monthly_report.h"
#include "settlement/prints/financial_printouts.h"
#include "settlement/prints/performed_services_print.h"
#include "settlement/prints/statements_print.h"

namespace {

using TRNSprawozdanie::Asking;

// These codes link the table's parts: a callable or a returns list names an activity by the same
// number as its id. Some places write the plain number, for example 1566 for kMarkInBulk and 1564
// for kClose in reportCallables, so a changed constant must be changed there too.
constexpr int kNewReport = 1561;
constexpr int kHeaders = 1562;
constexpr int kDeleteReport = 1565;
constexpr int kMarkInBulk = 1566;
constexpr int kClose = 1564;
constexpr int kFinancialReport = 1556;
constexpr int kBulkCorrection = 1558;
constexpr int kPerformedServices = 1554;
constexpr int kPrintStatement = 1547;
constexpr int kPlanRealisation = 1552;
constexpr int kPlanServices = 1553;
constexpr int kPrintPerformedServices = 1555;
constexpr int kPrintPerformedServicesSummary = 1571;
constexpr int kPrintFinancialReport = 1557;

/// Without the filters of the reports list the activity ends at once.
int FilterMonth(const TBryRunningActivity& activity)
{
    const Variant month = activity.Selected("FILTRY_PS_SPRAWOZDANIA/miesiac");
    // An unassigned value and a blank one mean different things here. Unassigned means that the
    // filters were not passed on, and the activity stops; blank means that the filter is there but
    // no month was picked, and the result is 0.
    if (month.IsUnassigned())
        throw Abort();
    return month.IsBlank() ? 0 : month.AsInt();
}

// Creates one report for the contract and month in the list's filters, after a confirmation. The
// year is the working year of the application context, not a value from the filters.
void NewReport(TBryRunningActivity& activity)
{
    const int month = FilterMonth(activity);
    // FilterMonth has already thrown if the filters are absent, so the contract is read without a
    // check of its own.
    const QString contract = activity.Selected("FILTRY_PS_SPRAWOZDANIA/umowa_nr").AsString();
    // Open headers of earlier months add a warning to the question but do not block the new
    // report. With month 5, a header of month 3 with status N gives the warning, while one of
    // month 5 does not, because the comparison is strict. With month 0 no earlier month is found.
    const bool earlierOpen = db::Exists(R"sql(
        SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac < :2 AND status_potw = 'N')sql",
                                        AppCtxGeneral().GetWorkYear(), contract, month);
    // The QString around the conditional is needed: both branches are plain character literals,
    // and two of those cannot be joined with +.
    if (!TMessageBox::Question(
            QString(earlierOpen ? "Dla podanej umowy istnieją otwarte nagłówki sprawozdań w miesiącach poprzednich.\r\n"
                                : "")
            + "Czy na pewno wygenerować nowe sprawozdanie?"))
        return;
    // The result decides just the wording of the message. A refusal is reported to the user here
    // and is not raised as an error.
    TMessageBox::Info(TRNSprawozdanieImpl().NoweSprawozdanie(month, contract, Asking::User())
                          ? "Nowe sprawozdanie zostało wygenerowane."
                          : "Sprawozdanie nie zostało wygenerowane.");
}

// Works like NewReport but for the whole month: neither the check for earlier open headers nor the
// generating call takes a contract number, so an open header of one contract brings up the warning
// for all.
void GenerateHeaders(TBryRunningActivity& activity)
{
    const int month = FilterMonth(activity);
    const bool earlierOpen = db::Exists(R"sql(
        SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND miesiac < :1 AND status_potw = 'N')sql",
                                        AppCtxGeneral().GetWorkYear(), month);
    if (!TMessageBox::Question(
            QString(earlierOpen ? "Istnieją otwarte nagłówki sprawozdań w miesiącach poprzednich.\r\n" : "")
            + "Czy na pewno wygenerować nagłówki sprawozdania?"))
        return;
    TMessageBox::Info(TRNSprawozdanieImpl().GenerujSprawozdaniaMies(month, Asking::User())
                          ? "Nagłówki sprawozdań zostały wygenerowane."
                          : "Nagłówki sprawozdań nie zostały wygenerowane.");
}

// Deletes the report of the chosen row. Unlike NewReport it takes the year from the row itself, so
// the report is identified by its own year, month, contract and correction number.
void DeleteReport(TBryRunningActivity& activity)
{
    const Variant year = activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_rok");
    // The check stands before the question, so that the user is not asked to confirm a deletion
    // when no report is chosen.
    if (year.IsUnassigned())
        throw Abort();
    if (!TMessageBox::Question("Czy na pewno usunąć wybrane sprawozdanie?"))
        return;
    // The key goes in the order year, month, contract, correction. ChosenReport lists the same
    // four values with the contract first, so the two orders must not be mixed up.
    const bool deleted = TRNSprawozdanieImpl().UsunSprawozdanie(
        year.AsInt(), activity.Selected("DANE_PS_SPRAWOZDANIA/miesiac").AsInt(),
        activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_nr").AsString(),
        activity.Selected("DANE_PS_SPRAWOZDANIA/nr_korekty").AsInt(), Asking::User());
    TMessageBox::Info(deleted ? "Sprawozdanie zostało skasowane." : "Sprawozdanie nie zostalo skasowane.");
}

// Opens the closing dialog for the chosen report, with the key in the same order as in
// DeleteReport. The result of ShowModal is not used; the list is brought up to date through the
// returns of activity 1592, which include 1564.
void CloseReport(TBryRunningActivity& activity)
{
    const Variant year = activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_rok");
    if (year.IsUnassigned())
        throw Abort();
    TfROZLZamykanieSprawozdania dialog(year.AsInt(), activity.Selected("DANE_PS_SPRAWOZDANIA/miesiac").AsInt(),
                                       activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_nr").AsString(),
                                       activity.Selected("DANE_PS_SPRAWOZDANIA/nr_korekty").AsInt());
    dialog.ShowModal();
}

/// Without a report chosen in the list the activity ends at once.
void RequireReport(TBryRunningActivity& activity)
{
    // The year stands for the whole key: the other parts are read from the same
    // DANE_PS_SPRAWOZDANIA record. As a step of its own this must come first in opens, as in
    // kFinancialReport, so that no form opens without a key.
    if (activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_rok").IsUnassigned())
        throw Abort();
}

/// The report chosen in the list, as the key of a form: contract, year, month, correction.
std::vector<Sel> ChosenReport()
{
    // This runs while the table is being built, when no report is chosen yet. It can therefore
    // hold just the paths; the values have to be looked up when the activity opens.
    return {Sel{"DANE_PS_SPRAWOZDANIA/umowa_nr"}, Sel{"DANE_PS_SPRAWOZDANIA/umowa_rok"},
            Sel{"DANE_PS_SPRAWOZDANIA/miesiac"}, Sel{"DANE_PS_SPRAWOZDANIA/nr_korekty"}};
}

/// The record that the printout's screen gives, from the form that started it or from the screen of the caller.
const TStructuredData* PrintoutRecord(const TBryRunningActivity& activity, const QString& name)
{
    // Gives null both when there is no selection node and when the node has no such field. Callers
    // have to test for it, as PrintFinancialReport and PrintStatement do before they dereference
    // the record.
    const TStructuredData* selection = FindSelectionNode(activity.input, name);
    return selection ? selection->FindField(name) : nullptr;
}

// The parameter record supplies two things: ReadParams turns it into the choice and the
// statements, and the report code is read from it separately.
void PrintFinancialReport(TBryRunningActivity& activity)
{
    const TStructuredData* record = PrintoutRecord(activity, "PS_ROZL_RAP_FINAN_PARAM");
    if (!record)
        throw Abort();
    const auto [choice, statements] = financial_report::ReadParams(*record);
    TRozlRapMain::PrintFinancialReport(TRozlRapFun::GetParamStr(*record, "ReportCode"), choice, statements);
}

/// The statement of a chosen report, in the parameter window.
Step StatementWindow(const char* code)
{
    // The returned step keeps the pointer, not a copy of the text, and runs long after this
    // function has returned. The code must therefore outlive the table, which holds for the string
    // literals passed in ReportActivities.
    return [code](TBryRunningActivity& activity) {
        RequireReport(activity);
        // The first key is the statement's code, followed by contract, year, month and correction.
        // This is how one window serves five activities: 1542 passes p710a and 1546 passes p740,
        // and nothing else in the step differs.
        Main<TfRozlRapParamWnd>()
            .With({.keys = {code, activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_nr"),
                            activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_rok"),
                            activity.Selected("DANE_PS_SPRAWOZDANIA/miesiac"),
                            activity.Selected("DANE_PS_SPRAWOZDANIA/nr_korekty")},
                   .start = Op::Refresh,
                   .allow = Op::Refresh})(activity);
    };
}

void PrintStatement(TBryRunningActivity& activity)
{
    // The record name differs from the one in PrintFinancialReport because the parameters come
    // from another window. Without the record there is nothing to print and the activity ends.
    const TStructuredData* record = PrintoutRecord(activity, "PS_ROZL_RAP_PARAM");
    if (!record)
        throw Abort();
    TRozlRapMain::PrintStatement(report_statements::ReadParams(*record));
}

/// The plan with the filters of the list that started it, or of the settlement year alone.
void PlanWithCallersFilters(TBryRunningActivity& activity)
{
    // Capturing by reference is sound because the lambda is used within this call and is not
    // stored.
    const auto filter = [&](const char* name) {
        return activity.Selected(QString("FILTRY_REAL_PLANU_UMOWY/") + name).AsString();
    };
    // The caller's year wins over the settlement year. If the list passes 2023 while the working
    // year is 2024, the plan opens for 2023; if it passes none, it opens for 2024.
    const Variant year = activity.Selected("FILTRY_REAL_PLANU_UMOWY/UMOWA_ROK");
    // The six keys are year, contract, month, product, place and status. The kPlanRealisation
    // activity fills the same positions with a year and five empty texts, so a change in the order
    // must be made in both places.
    Main<TfROZLRealizacjaPlanuUmowy>()
        .With({.keys = {year.HasValue() ? year : Variant(AppCtxGeneral().GetWorkYear()), filter("UMOWA_NR"),
                        filter("MIESIAC"), filter("KOD_PROD"), filter("IDK_JOS"), filter("STATUS_POTW")}})(activity);
}

/// The printout 741 of the list's positions, in detail or as totals alone.
Step PrintPerformedServices(bool summaryOnly)
{
    // The flag is fixed when the table is built: kPrintPerformedServices passes false and
    // kPrintPerformedServicesSummary passes true. Everything else is read at the time of printing.
    return [summaryOnly](TBryRunningActivity& activity) {
        // The record is sought directly under the source selection, not through PrintoutRecord as
        // in the other two printouts.
        const TStructuredData* record = activity.input.FindPath(QString(kSourceSelection) + "/RAP_WYK_SWIADCZ_PARAM");
        if (!record)
            throw Abort();
        TRozlRapMain::Print741(*record, summaryOnly);
    };
}

/// The positions of the chosen report, for those who may see positions.
void PositionsBelow(TBryRunningActivity& activity)
{
    // A missing right skips this step quietly. Throwing Abort would end the whole activity, while
    // this way the user still gets the list of reports above.
    if (Rights().HasRight(Right::ViewPositions))
        WithWorkYear<Lower<TfROZLSprawozdania_aux>>()(activity);
}

} // namespace

// Assembles the table anew on each call. Steps that need the current selection or year are stored
// as functions, so that they read it when the activity opens and not while the table is built.
Activities ReportActivities()
{
    // The commands of the report list, kept apart from the entry of 1592 because of their number.
    // Entries with a plain code start another activity, while those with call::Tagged carry a
    // small tag number in place of an activity id.
    const std::vector<TBryCallableActivity> reportCallables = {
        {kNewReport, "Nowe"},
        {kHeaders, "Generowanie nagłówków"},
        {1566, "Oznacz pozycje"},
        {1564, "Zamknij sprawozdanie"},
        {kDeleteReport, "Usuń"},
        {call::Tagged(1), "Zmień nazwę"},
        {1556, "Sprawozdanie finansowe", Place::Menu},
        {1548, "Zbiorcze zestawienie produktów jednostkowych", Place::Menu},
        {1542, "Zestawienie świadczeń rozliczanych na podstawie przepisów o koordynacji", Place::Menu},
        {1543, "Zestawienie świadczeń rozliczanych na podstawie art. 2 ust. 1 (decyzja burmistrza/wójta)", Place::Menu},
        {1544, "Zestawienie świadczeń rozliczanych na podstawie uprawnień dodatkowych", Place::Menu},
        {1545, "Zestawienie kosztów świadczeń rozliczanych ryczałtowo", Place::Menu},
        {1546, "Zagregowany raport statystyczny", Place::Menu},
        {.place = Place::Menu},
        {1604, "Załącznik nr 4 dla świadczeń z katalogu programów terapeutycznych", Place::Menu},
        {1606, "Załącznik nr 4 dla świadczeń z katalogu programów terapeutycznych – RCKiK", Place::Menu},
        {1605, "Załącznik nr 4 dla świadczeń z katalogu świadczeń onkologicznych – chemioterapia", Place::Menu},
        {1611, "Załącznik nr 4 dla świadczeń z katalogu programów lekowych", Place::Menu},
    };
    // An entry without a StartEntry, such as 1541 or kNewReport, has no section, title or
    // description of its own and is reached by its id. The returns of 1592 name the codes after
    // which the main form is refreshed, so a new command that changes reports has to be added
    // there to show its effect.
    return {
        {.id = 1592,
         .rights = {Right::ViewReports},
         .start = StartEntry{Section::Settlement, "Sprawozdania", "Sprawozdania miesięczne z realizacji umów"},
         .opens = {WithWorkYear<Main<TfROZLSprawozdania>>(Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete),
                   PositionsBelow},
         .callables = reportCallables,
         .returns = {{{kNewReport, kHeaders, 1563, 1564, kDeleteReport, 1566, 1538}, RefreshMain()}}},

        // The same list, opened without a year of its own: that of the settlement.
        {.id = 1541,
         .rights = {Right::ViewReports},
         .opens = {WithWorkYear<Main<TfROZLSprawozdania>>(), WithWorkYear<Lower<TfROZLSprawozdania_aux>>()}},

        {.id = kNewReport, .rights = {Right::CreateReports}, .opens = {NewReport}},
        {.id = kHeaders, .rights = {Right::CreateReports}, .opens = {GenerateHeaders}},
        {.id = kDeleteReport, .rights = {Right::CreateReports}, .opens = {DeleteReport}},
        {.id = kClose, .rights = {Right::CloseReports}, .opens = {CloseReport}},

        {.id = kFinancialReport,
         .opens = {RequireReport, Main<TfROZLSprawozdanieFinansowe>(ChosenReport(), Op::Refresh, Op::Refresh),
                   Lower<TfROZLSprawozdanieFinansowe_aux>()},
         .callables = {{kPrintFinancialReport, "Podgląd wydruku"}}},
        {.id = kPrintFinancialReport, .opens = {PrintFinancialReport}},

        {.id = 1542, .opens = {StatementWindow("p710a")}, .callables = {{kPrintStatement, "Podgląd wydruku"}}},
        {.id = 1543, .opens = {StatementWindow("p710b")}, .callables = {{kPrintStatement, "Podgląd wydruku"}}},
        {.id = 1544, .opens = {StatementWindow("p710c")}, .callables = {{kPrintStatement, "Podgląd wydruku"}}},
        {.id = 1545, .opens = {StatementWindow("p720")}, .callables = {{kPrintStatement, "Podgląd wydruku"}}},
        {.id = 1546, .opens = {StatementWindow("p740")}, .callables = {{kPrintStatement, "Podgląd wydruku"}}},
        {.id = kPrintStatement, .rights = {Right::ViewPositions}, .opens = {PrintStatement}},

        {.id = kPerformedServices,
         .rights = {Right::ReportPerformedServices},
         .start = StartEntry{Section::Settlement, "Raport wykonanych świadczeń",
                             "Świadczenia wykonane w ramach umów, z pacjentami, cenami i statusem rozliczenia"},
         .opens = {WithWorkYear<Main<TfROZLRapWykSwiadcz>>(), WithWorkYear<Lower<TfROZLRapWykSwiadcz_aux>>()},
         .callables = {{.code = call::Tagged(1), .caption = "Pokaż", .place = Place::Bottom, .shortcut = "F5"}},
         .lowerCallables = {{kPrintPerformedServices, "Podgląd wydruku"},
                            {kPrintPerformedServicesSummary, "Podgląd zestawienia"},
                            {1538, "Dane rozliczenia"}}},
        {.id = kPrintPerformedServices, .opens = {PrintPerformedServices(false)}},
        {.id = kPrintPerformedServicesSummary, .opens = {PrintPerformedServices(true)}},

        {.id = kPlanRealisation,
         .rights = {Right::ViewPlanRealisation},
         .start = StartEntry{Section::Settlement, "Realizacja planu umowy",
                             "Plan umowy z tym, co rozliczono w każdym miejscu realizacji"},
         .opens = {[](TBryRunningActivity& activity) {
                       // The lambda delays reading the work year until the activity is opened; a
                       // key list written directly into the table would keep the year from the
                       // moment of building.
                       Main<TfROZLRealizacjaPlanuUmowy>().With(
                           {.keys = {AppCtxGeneral().GetWorkYear(), "", "", "", "", ""}})(activity);
                   },
                   WithWorkYear<Lower<TfROZLRealizacjaPlanuUmowyRozliczenia_aux>>()},
         .callables = {{kPlanServices, "Przegląd świadczeń"}},
         .lowerCallables = {{1538, "Dane rozliczenia"}},
         .returns = {{{1538}, RefreshLower()}}},
        {.id = kPlanServices,
         .opens = {PlanWithCallersFilters, WithWorkYear<Lower<TfROZLRealizacjaPlanuUmowySwiadczenie_aux>>()}},

        // The positions whose parameters differ from their contract's, and their correction.
        {.id = kBulkCorrection,
         .rights = {Right::CorrectPositionsInBulk},
         .start = StartEntry{Section::Settlement, "Korekta pozycji zbiorczo",
                             "Pozycje rozliczeniowe różniące się parametrami od aktualnej umowy"},
         .opens = {WithWorkYear<Main<TfROZLKorygujPozycjeZbiorczo>>(),
                   WithWorkYear<Lower<TfROZLKorygujPozycjeZbiorczo_aux>>()},
         .callables = {{.code = call::Tagged(1), .caption = "Pokaż", .shortcut = "F5"}},
         .lowerCallables = {{1598, "Skoryguj pozycje rozliczeniowe"}, {1538, "Dane rozliczenia"}},
         .returns = {{{1598, 1599}, RefreshLower()}}},

        // Marking the whole month of the chosen report, below the reports.
        {.id = kMarkInBulk,
         .rights = {Right::CreateReports},
         .opens = {WithWorkYear<SharedMain<TfROZLSprawozdania>>(), Lower<TfROZLZbiorczeOznaczaniePozycji>()},
         .lowerCallables = {{call::Tagged(2), "Realizacja"},
                            {call::Tagged(1), "Oznacz zbiorczo"},
                            {1563, "Szczegóły"},
                            {call::Tagged(3), "Przerwij"}}},
    };
}
