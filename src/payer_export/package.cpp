/*
 * Registers the windows of the payer exchange with the program: an activity for each export kind
 * that can be written, then the log, the verification results and the manager. The openers run
 * when an activity is started, so version settings and selected values are read at that moment and
 * not at registration.
 */
#include "payer_export/package.h"

#include "data/settings/setting.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/forms/export_log.h"
#include "payer_export/forms/export_manager.h"
#include "payer_export/forms/verification_results.h"
#include "payer_export/logic/exporter_factory.h"
#include "shell/program.h"

namespace {

/// A window of a message that the system writes in no version would offer nothing to run.
bool Written(int kind)
{
    // The first entry of the kind that passes the test decides. Kind 0 passes even without
    // versions, and a kind that is not listed gives false.
    for (const ExportType& type : ExportTypes())
        if (type.kind == kind)
            return kind == 0 || !type.versions.empty();
    return false;
}

Step OpenExport(const ExportActivity& export_)
{
    // The opener keeps a reference and runs long after this function has returned, so the list
    // from ExportActivities must outlive it.
    return [&export_](TBryRunningActivity& activity) {
        // The first version setting found empty stops the opening with an error that names it.
        for (const VersionKey& version : export_.versions)
            if (ReadSetting(version.key).isEmpty())
                throw Error(QString("Nie ustalono wartości parametru wersji eksportu %1.\r\nProszę ustawić parametr.")
                                .arg(version.name));
        Variant third = export_.scheduled ? Variant("ALL") : Variant();
        // Activity 2819 replaces the third key with the selected ID_RACHUNKU as a number, and does
        // not open without one.
        if (export_.id == 2819) {
            third = activity.Selected("PARAMS/ID_RACHUNKU");
            if (third.IsBlank())
                throw Error("Nie przekazano id_rachunku.");
            third = third.AsInt();
        }
        Main<TfRN_Eksport>().With({.keys = {export_.kind, QString(export_.title), third}})(activity);
    };
}

void OpenVerification(TBryRunningActivity& activity)
{
    QString validation = activity.Selected("opieka/WALIDACJA").AsString();
    const bool hidden = validation == u"Ukryj dane wizyty";
    // For a hidden visit the window gets "-" in place of the text, and the call to the visit's
    // data below is not offered.
    if (hidden)
        validation = "-";
    Main<TfRN_WynWeryf>().With(
        {.keys = {validation, activity.Selected("opieka/id_opi").AsInt(), Variant(),
                  activity.Selected("opieka/id_pac").AsInt(), activity.Selected("opieka/nr_kuponu").AsString(),
                  activity.Selected("opieka/r_wizyty").AsString()}})(activity);
    if (!hidden)
        activity.callables.push_back({1513, "Dane wizyty"});
}

} // namespace

void TPF_Komunikacja(Program& program)
{
    Activities activities;
    for (const ExportActivity& export_ : ExportActivities()) {
        if (!Written(export_.kind))
            continue;
        std::optional<StartEntry> start;
        // Without a caption the activity is still registered, only with no start entry.
        if (export_.startCaption)
            start = StartEntry{Section::PayerExchange, export_.startCaption, export_.startHint};
        activities.push_back(
            {.id = export_.id, .rights = {export_.right}, .start = start, .opens = {OpenExport(export_)}});
    }
    activities.push_back({.id = 2804,
                          .rights = {Right::ViewExchangeLogs},
                          .start = StartEntry{Section::PayerExchange, "Dziennik eksportów"},
                          .opens = {Main<TfRN_EksportyLog>()},
                          .callables = {{call::Tagged(export_log_tag::kExportFolder), "Folder eksportów"}}});
    activities.push_back({.id = 2808,
                          .opens = {OpenVerification},
                          .callables = {{call::Tagged(verification_tag::kRefresh), "Odśwież weryfikacje"}}});
    activities.push_back({.id = 2890,
                          .rights = {Right::ExportMessages},
                          .start = StartEntry{Section::PayerExchange, "Menedżer eksportów"},
                          .opens = {Main<TfRN_EksportManager>()}});
    program.Add(std::move(activities));
}
