#include "payer_export/package.h"

#include "data/settings/setting.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/forms/export_log.h"
#include "payer_export/forms/export_manager.h"
#include "payer_export/forms/verification_results.h"
#include "payer_export/logic/exporter_factory.h"
#include "shell/program.h"

namespace {

/// The setting that must name a version before a message's window opens, and how the refusal calls it.
struct VersionKey {
    const char* key;
    const char* name;
};

/// An activity of the export window: the message's number, the window's title and what it needs.
struct ExportActivity {
    int id;
    int kind;
    const char* title;
    Right right = Right::ExportMessages;
    std::vector<VersionKey> versions = {};
    std::optional<StartEntry> start = {};
    /// The unattended full export.
    bool scheduled = false;
};

const VersionKey kSwiad{"SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", "I fazy"};

const ExportActivity kExportActivities[] = {
    // The full export names none of its three versions when one is missing.
    {.id = 2802,
     .kind = 0,
     .title = "Eksport danych",
     .versions = {{kSwiad.key, ""},
                  {"SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", ""},
                  {"SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", ""}},
     .start = StartEntry{Section::PayerExchange, "Eksport danych", "Świadczenia, deklaracje i dane zbiorcze POZ"}},
    {.id = 2811,
     .kind = 1,
     .title = "Eksport danych ewidencyjnych (I-wszej fazy)",
     .versions = {kSwiad},
     .start = StartEntry{Section::PayerExchange, "Eksport świadczeń (I faza)"}},
    {.id = 2812,
     .kind = 2,
     .title = "Eksport danych rozliczeniowych (II-giej fazy)",
     .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPRRSWI", "II fazy"}},
     .start = StartEntry{Section::PayerExchange, "Eksport pozycji rozliczeniowych (II faza)"}},
    {.id = 2813,
     .kind = 3,
     .title = "Eksport deklaracji POZ",
     .right = Right::ExchangeDeclarations,
     .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", "deklaracji"}},
     .start = StartEntry{Section::PayerExchange, "Eksport deklaracji POZ"}},
    {.id = 2814,
     .kind = 4,
     .title = "Eksport kolejek oczekujących",
     .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPLIOCZ", "kolejek oczekujących"}},
     .start = StartEntry{Section::PayerExchange, "Eksport kolejek oczekujących"}},
    {.id = 2815,
     .kind = 5,
     .title = "Eksport porad lekarskich",
     .start = StartEntry{Section::PayerExchange, "Eksport porad lekarskich"}},
    {.id = 2816,
     .kind = 6,
     .title = "Eksport danych zbiorczych o świadczeniach udzielonych w ramach POZ",
     .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", "danych zbiorczych POZ"}},
     .start = StartEntry{Section::PayerExchange, "Eksport danych zbiorczych POZ"}},
    {.id = 2818,
     .kind = 0,
     .title = "Eksport danych",
     .start = StartEntry{Section::PayerExchange, "Eksport danych bez nadzoru",
                         "Pełny eksport z opcjami z ustawień, który sam się rozpoczyna i zamyka okno"},
     .scheduled = true},
    {.id = 2819,
     .kind = 7,
     .title = "Eksport rachunku refundacyjnego",
     .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPREF", "rachunku refundacyjnego"}}},
    {.id = 2820,
     .kind = 8,
     .title = "Eksport faktur zakupu",
     .start = StartEntry{Section::PayerExchange, "Eksport faktur zakupu leków"}},
    {.id = 2821,
     .kind = 9,
     .title = "Eksport danych dla grupera JGP (0-wej fazy)",
     .start = StartEntry{Section::PayerExchange, "Eksport danych dla grupera JGP"}},
    {.id = 2822,
     .kind = 5,
     .title = "Eksport kolejek oczekujących do porad wysokospecjalistycznych",
     .start = StartEntry{Section::PayerExchange, "Eksport kolejek do porad wysokospecjalistycznych"}},
};

/// A window of a message that the system writes in no version would offer nothing to run.
bool Written(int kind)
{
    for (const ExportType& type : ExportTypes())
        if (type.kind == kind)
            return kind == 0 || !type.versions.empty();
    return false;
}

Step OpenExport(const ExportActivity& export_)
{
    return [&export_](TBryRunningActivity& activity) {
        for (const VersionKey& version : export_.versions)
            if (ReadSetting(version.key).isEmpty())
                throw Error(QString("Nie ustalono wartości parametru wersji eksportu %1.\r\nProszę ustawić parametr.")
                                .arg(version.name));
        Variant third = export_.scheduled ? Variant("ALL") : Variant();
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
    for (const ExportActivity& export_ : kExportActivities)
        if (Written(export_.kind))
            activities.push_back(
                {.id = export_.id, .rights = {export_.right}, .start = export_.start, .opens = {OpenExport(export_)}});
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
