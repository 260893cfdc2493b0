/*
 * Registers the activities around the monthly primary-care reports and moves their data from one
 * form to the next. The register's selection proposes a new report, whose dialog returns a
 * "poz_sprawozdania" record, and this record places the register on the new row and may open its
 * lines. Screen and print of the lines take their keys from the same record of the selection, so
 * its field names must agree with what the forms put there.
 */
#include "declarations/activities.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "declarations/forms/reports/poz_reports.h"
#include "declarations/prints/poz_report_prints.h"
#include "platform/values/clock.h"

namespace {

// The numbers 1576, 1711 and 1712 are defined again beside the forms, whose IsActivityCallEnabled
// compares against them, so a change here must be made there too.
constexpr int kReports = 1574;
constexpr int kNewReport = 1575;
constexpr int kConsultations = 1576;
constexpr int kAttachmentData = 1711;
constexpr int kAttachmentPrint = 1712;

void OpenReports(TBryRunningActivity& activity)
{
    // The month is only the register's first filter value, while the year limits its query.
    Main<TfDEKLSprawozdaniaPOZ>().With(
        {.keys = {AppCtxGeneral().GetWorkYear(), Today().month()}, .start = Op::Refresh, .allow = Op::Refresh | Op::Delete})(
        activity);
}

/// With what the register proposes; nothing without it.
void OpenNewReport(TBryRunningActivity& activity)
{
    const TStructuredData* proposed = activity.input.FindPath(QString(kSourceSelection) + "/SPRAWOZDANIE_POZ");
    if (!proposed)
        throw Abort();
    // The year goes both as key and as first extra. The order of the extras is fixed by
    // InitNewRecord, which reads year, month, contract and kind at 0 to 3.
    const Variant year = proposed->ValueAt("UMOWA_ROK");
    Modal<TfDEKLNoweSprawozdaniePOZ>().With({.keys = {year},
                                             .start = Op::New,
                                             .allow = Op::New,
                                             .extras = {year, proposed->ValueAt("MIESIAC"), proposed->ValueAt("UMOWA_NR"),
                                                        proposed->ValueAt("RODZAJ_SPRAW")}})(activity);
}

/// The register stands on the new report where its filter shows it; the lines of a "B" or "4" report are shown at
/// once.
void AfterNewReport(TBryRunningActivity& activity)
{
    const TStructuredData& output = Flow().LastFinishedOutput();
    // AfterAccept gives its output this name; an output with another name leaves the register as
    // it is.
    if (!output.IsNamed("poz_sprawozdania"))
        return;
    TfDEKLSprawozdaniaPOZ* reports = activity.MainForm<TfDEKLSprawozdaniaPOZ>();
    if (!reports)
        return;
    reports->RefreshAndLocate("lid_sprawozdania", {output.ValueAt("lid_sprawozdania")});
    const QString kind = output.ValueAt("rodzaj_spraw").AsString();
    // From the report itself: the register may be filtered to another month.
    if (kind == "B" || kind == "4")
        Flow().StartActivity(kAttachmentData,
                             CreateActivityInput({{"poz_sprawozdania/lid_sprawozdania", output.ValueAt("lid_sprawozdania")},
                                                  {"poz_sprawozdania/rodzaj_spraw", kind},
                                                  {"poz_sprawozdania/rok", output.ValueAt("rok")}}));
}

Variant Required(const TBryRunningActivity& activity, const QString& field, const QString& missing)
{
    // The field is looked up in the selection only, so a caller that starts an activity itself
    // must build the same "poz_sprawozdania" path, as AfterNewReport does.
    const Variant value = activity.input.ValueAt(QString(kSourceSelection) + "/poz_sprawozdania/" + field);
    if (value.IsBlank())
        throw Error(missing);
    return value;
}

void OpenAttachmentData(TBryRunningActivity& activity)
{
    const Variant report = Required(activity, "lid_sprawozdania", "PokazDaneZalacznikaPOZ - brak identyfikatora sprawozdania.");
    const Variant kind = Required(activity, "rodzaj_spraw", "PokazDaneZalacznikaPOZ - brak rodzaju sprawozdania.");
    const Variant year = Required(activity, "rok", "PokazDaneZalacznikaPOZ - brak roku sprawozdania.");
    // The dialog reads these keys by position: 0 links its query, 1 sets the layout, 2 chooses
    // between monthly and half-year labels.
    Main<TfSprawozdanieZalacznik45>().With(
        {.keys = {report, kind, year}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit})(activity);
}

void PrintAttachment(TBryRunningActivity& activity)
{
    // No year is required here, because the dialog that offers the print puts only number and kind
    // into its selection.
    const Variant report = Required(activity, "lid_sprawozdania", "DrukujZalacznikPOZ - brak identyfikatora sprawozdania.");
    const Variant kind = Required(activity, "rodzaj_spraw", "DrukujZalacznikPOZ - brak rodzaju sprawozdania.");
    PrintPozReport(report.AsInt(), kind.AsString());
}

} // namespace

Activities PozReportActivities()
{
    // A new report returns through AfterNewReport, which refreshes and also locates; the other two
    // returns only need the register reloaded.
    return {
        {.id = kReports,
         .rights = {Right::ViewReports},
         .start = StartEntry{Section::Settlement, "Sprawozdania POZ", "Miesięczne sprawozdania POZ dla płatnika"},
         .opens = {OpenReports},
         .callables = {{kNewReport, "Nowe sprawozdanie", Place::Bar, "F7"},
                       {kConsultations, "Lista porad POZ"},
                       {call::Tagged(poz_reports_tag::kClose), "Zamknij sprawozdanie"},
                       {kAttachmentData, "Dane", Place::Bar, "F6"},
                       {call::kDelete, "Usuń", Place::Bar, "F8"}},
         .returns = {{{kNewReport}, AfterNewReport}, {{kConsultations, kAttachmentData}, RefreshMain()}}},
        {.id = kNewReport, .rights = {Right::CreateReports}, .opens = {OpenNewReport}},
        {.id = kAttachmentData,
         .rights = {Right::UseDeclarations, Right::ViewReports},
         .opens = {OpenAttachmentData},
         .callables = {{kAttachmentPrint, "Drukuj"}}},
        {.id = kAttachmentPrint, .rights = {Right::UseDeclarations, Right::ViewReports}, .opens = {PrintAttachment}},
    };
}
