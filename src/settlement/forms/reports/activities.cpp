#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "settlement/activities.h"
#include "settlement/forms/reports/reports_browse.h"
#include "settlement/logic/reports/monthly_report.h"

namespace {

using TRNSprawozdanie::Asking;

constexpr int kNewReport = 1561;
constexpr int kHeaders = 1562;
constexpr int kDeleteReport = 1565;

/// Without the filters of the reports list the activity ends at once.
int FilterMonth(const TBryRunningActivity& activity)
{
    const Variant month = activity.Selected("FILTRY_PS_SPRAWOZDANIA/miesiac");
    if (month.IsUnassigned())
        throw Abort();
    return month.IsBlank() ? 0 : month.AsInt();
}

void NewReport(TBryRunningActivity& activity)
{
    const int month = FilterMonth(activity);
    const QString contract = activity.Selected("FILTRY_PS_SPRAWOZDANIA/umowa_nr").AsString();
    const bool earlierOpen = db::Exists(R"sql(
        SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac < :2 AND status_potw = 'N')sql",
                                        AppCtxGeneral().GetWorkYear(), contract, month);
    if (!TMessageBox::Question(
            QString(earlierOpen ? "Dla podanej umowy istnieją otwarte nagłówki sprawozdań w miesiącach poprzednich.\r\n"
                                : "")
            + "Czy na pewno wygenerować nowe sprawozdanie?"))
        return;
    TMessageBox::Info(TRNSprawozdanieImpl().NoweSprawozdanie(month, contract, Asking::User())
                          ? "Nowe sprawozdanie zostało wygenerowane."
                          : "Sprawozdanie nie zostało wygenerowane.");
}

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

void DeleteReport(TBryRunningActivity& activity)
{
    const Variant year = activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_rok");
    if (year.IsUnassigned())
        throw Abort();
    if (!TMessageBox::Question("Czy na pewno usunąć wybrane sprawozdanie?"))
        return;
    const bool deleted = TRNSprawozdanieImpl().UsunSprawozdanie(
        year.AsInt(), activity.Selected("DANE_PS_SPRAWOZDANIA/miesiac").AsInt(),
        activity.Selected("DANE_PS_SPRAWOZDANIA/umowa_nr").AsString(),
        activity.Selected("DANE_PS_SPRAWOZDANIA/nr_korekty").AsInt(), Asking::User());
    TMessageBox::Info(deleted ? "Sprawozdanie zostało skasowane." : "Sprawozdanie nie zostalo skasowane.");
}

/// The positions of the chosen report, for those who may see positions.
void PositionsBelow(TBryRunningActivity& activity)
{
    if (Rights().HasRight(Right::ViewPositions))
        WithWorkYear<Lower<TfROZLSprawozdania_aux>>()(activity);
}

} // namespace

Activities ReportActivities()
{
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
    };
}
