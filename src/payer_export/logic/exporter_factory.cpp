/*
 * Holds two fixed tables, one of message types with their versions and one of export window
 * activities, and builds exporters by searching them. The two are joined by the kind number: an
 * activity's id leads to its kind, the kind to a type code, and the type and version text to a
 * factory function. Kind 0 belongs both to the XYZ entry and to the full exports, so lookups
 * between activities and types step around it. A request that finds no factory ends in an Error,
 * not in a substitute version.
 */
#include "payer_export/logic/exporter_factory.h"

#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/dekl/dekl_exporter.h"
#include "payer_export/logic/fzx/fzx_exporter.h"
#include "payer_export/logic/jgp/jgp_exporter.h"
#include "payer_export/logic/kol/kol_exporter.h"
#include "payer_export/logic/liocz/liocz_exporter.h"
#include "payer_export/logic/ref/ref_exporter.h"
#include "payer_export/logic/ref/ref_text_exporter.h"
#include "payer_export/logic/rrswi/rrswi_exporter.h"
#include "payer_export/logic/swiad/swiad_versions.h"
#include "payer_export/logic/zbpoz/zbpoz_exporter.h"

namespace {

// Each instantiation is a plain function with the signature that ExportVersion::make expects, so
// the table can name a class without creating an exporter. A Format must derive from IRN_Eksporty
// and be constructible from the export id alone.
template <class Format>
std::unique_ptr<IRN_Eksporty> Make(int exportId)
{
    return std::make_unique<Format>(exportId);
}

// The lambda captures the pointer, not the characters, so the argument must outlive the table.
// String literals do.
std::function<QString()> Fixed(const char* version)
{
    return [version] { return QString(version); };
}

} // namespace

const std::vector<ExportType>& ExportTypes()
{
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // until the program ends. Default versions are functions so that they are worked out at each
    // request: SWIAD reads the work year then, giving "5;1.5" for 2010 and "6;4.0" for 2011. A
    // version text has meaning only within its type: "3;1.2" names a different class under SWIAD,
    // DEKL and LIOCZ.
    static const std::vector<ExportType> types = {
        {"XYZ", 0, "", Fixed(""), {}},
        {"SWIAD",
         1,
         "SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD",
         [] { return QString(AppCtxGeneral().GetWorkYear() > 2010 ? "6;4.0" : "5;1.5"); },
         {{"3;1.2", Make<TEksportSWIAD_base>},
          {"3;1.3", Make<TEksportSWIAD_3_1_3>},
          {"4;1.4", Make<TEksportSWIAD_4_1_4>},
          {"5;1.5", Make<TEksportSWIAD_5_1_5>},
          {"5;2.0", Make<TEksportSWIAD_5_2_0>},
          {"6;3.0", Make<TEksportSWIAD_6_3_0>},
          {"6;4.0", Make<TEksportSWIAD_6_4_0>}}},
        {"RRSWI",
         2,
         "SYSTEM.NFZExpImp\\WERSJAEKSPRRSWI",
         Fixed("1;1.5"),
         {{"1;1.2", Make<TRN_Eksp_RRSWI_1_1_2>},
          {"1;1.4", Make<TRN_Eksp_RRSWI_1_1_4>},
          {"1;1.5", Make<TRN_Eksp_RRSWI_1_1_5>}}},
        {"DEKL",
         3,
         "SYSTEM.NFZExpImp\\WERSJAEKSPDEKL",
         Fixed("4;1.4"),
         {{"2;1.1", Make<TEksportDEKL_base>},
          {"3;1.2", Make<TEksportDEKL_3_1_2>},
          {"4;1.4", Make<TEksportDEKL_4_1_4>},
          {"5;1.5", Make<TEksportDEKL_5_1_5>}}},
        {"LIOCZ",
         4,
         "SYSTEM.NFZExpImp\\WERSJAEKSPLIOCZ",
         Fixed("3;1.2"),
         {{"2;1.1", Make<TEksportLIOCZ_base>},
          {"3;1.2", Make<TEksportLIOCZ_3_1_2>},
          {"4;1.3", Make<TEksportLIOCZ_4_1_3>},
          {"5;1.5", Make<TEksportLIOCZ_5_1_5>}}},
        {"KOL",
         5,
         "SYSTEM.NFZExpImp\\WERSJAEKSPKOL",
         Fixed("1.04"),
         {{"1.0", Make<TEksportKOL>}, {"1.03", Make<TEksportKOL_1_03>}, {"1.04", Make<TEksportKOL_1_04>}}},
        {"ZBPOZ",
         6,
         "SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ",
         Fixed("2;1.2"),
         {{"2;1.2", Make<TEksportZBPOZ_base>},
          {"3;1.3", Make<TEksportZBPOZ_3_1_3>},
          {"3;1.4", Make<TEksportZBPOZ_3_1_4>}}},
        {"REF",
         7,
         "SYSTEM.NFZExpImp\\WersjaEkspREF",
         Fixed("2.1"),
         {{"2.0", Make<TEksportREF_base>},
          {"2.1", Make<TEksportREF_2_1>},
          {"2.2", Make<TEksportREF_2_2>},
          {"txt", Make<TRN_Eksp_FAKT_KS>}}},
        {"FZX",
         8,
         "SYSTEM.NFZExpImp\\WERSJAEKSPFZX",
         Fixed("1;1.02"),
         {{"1;1.01", Make<TEksportFZX_1_02>}, {"1;1.02", Make<TEksportFZX_1_02>}, {"1;1.04", Make<TEksportFZX_1_04>}}},
        {"JGP",
         9,
         "SYSTEM.NFZExpImp\\WersjaEkspJGP",
         Fixed("1.2"),
         {{"1.1", Make<TRN_Eksp_JGP>}, {"1.2", Make<TRN_Eksp_JGP>}, {"1.5", Make<TRN_Eksp_JGP>}}},
    };
    return types;
}

const std::vector<ExportActivity>& ExportActivities()
{
    // Shared by two activities: the full export takes only the key and leaves the name empty,
    // while 2811 uses the whole pair.
    static const VersionKey swiad{"SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", "I fazy"};
    // Order matters where two activities share a kind, because ExportTitle takes the first. Kind 5
    // stands at 2815 and 2822, so KOL is titled after 2815. The designated initializers must
    // follow the order of the members in ExportActivity.
    static const std::vector<ExportActivity> activities = {
        // The full export names none of its three versions when one is missing.
        {.id = 2802,
         .kind = 0,
         .title = "Eksport danych",
         .versions = {{swiad.key, ""},
                      {"SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", ""},
                      {"SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", ""}},
         .startCaption = "Eksport danych",
         .startHint = "Świadczenia, deklaracje i dane zbiorcze POZ"},
        {.id = 2811,
         .kind = 1,
         .title = "Eksport danych ewidencyjnych (I-wszej fazy)",
         .versions = {swiad},
         .startCaption = "Eksport świadczeń (I faza)"},
        {.id = 2812,
         .kind = 2,
         .title = "Eksport danych rozliczeniowych (II-giej fazy)",
         .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPRRSWI", "II fazy"}},
         .startCaption = "Eksport pozycji rozliczeniowych (II faza)"},
        {.id = 2813,
         .kind = 3,
         .title = "Eksport deklaracji POZ",
         .right = Right::ExchangeDeclarations,
         .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", "deklaracji"}},
         .startCaption = "Eksport deklaracji POZ"},
        {.id = 2814,
         .kind = 4,
         .title = "Eksport kolejek oczekujących",
         .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPLIOCZ", "kolejek oczekujących"}},
         .startCaption = "Eksport kolejek oczekujących"},
        {.id = 2815, .kind = 5, .title = "Eksport porad lekarskich", .startCaption = "Eksport porad lekarskich"},
        {.id = 2816,
         .kind = 6,
         .title = "Eksport danych zbiorczych o świadczeniach udzielonych w ramach POZ",
         .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", "danych zbiorczych POZ"}},
         .startCaption = "Eksport danych zbiorczych POZ"},
        {.id = 2818,
         .kind = 0,
         .title = "Eksport danych",
         .startCaption = "Eksport danych bez nadzoru",
         .startHint = "Pełny eksport z opcjami z ustawień, który sam się rozpoczyna i zamyka okno",
         .scheduled = true},
        {.id = 2819,
         .kind = 7,
         .title = "Eksport rachunku refundacyjnego",
         .versions = {{"SYSTEM.NFZExpImp\\WERSJAEKSPREF", "rachunku refundacyjnego"}}},
        {.id = 2820, .kind = 8, .title = "Eksport faktur zakupu", .startCaption = "Eksport faktur zakupu leków"},
        {.id = 2821,
         .kind = 9,
         .title = "Eksport danych dla grupera JGP (0-wej fazy)",
         .startCaption = "Eksport danych dla grupera JGP"},
        {.id = 2822,
         .kind = 5,
         .title = "Eksport kolejek oczekujących do porad wysokospecjalistycznych",
         .startCaption = "Eksport kolejek do porad wysokospecjalistycznych"},
    };
    return activities;
}

// Goes from id to kind and from kind to code, for example 2813 to 3 to "DEKL". Without the test
// for kind 0, the full exports 2802 and 2818 would come back as "XYZ" instead of empty.
QString ExportTypeOfActivity(int activity)
{
    for (const ExportActivity& known : ExportActivities())
        if (known.id == activity && known.kind != 0)
            return GetExportTypeCode(known.kind);
    return {};
}

// The type must be in the table before its kind is used to look for a title. XYZ is kept out by
// its kind 0, which would otherwise give it the full export's title; it gets the general wording
// at the end, as an unknown type does.
QString ExportTitle(const QString& type)
{
    for (const ExportType& known : ExportTypes())
        if (type == QLatin1StringView(known.type) && known.kind != 0)
            for (const ExportActivity& activity : ExportActivities())
                if (activity.kind == known.kind)
                    return QString::fromUtf8(activity.title);
    return "Eksport komunikatu " + type;
}

// Kind 0 is in the table and gives "XYZ", so callers for whom 0 means several messages must test
// for it first, as ExportTypeOfActivity does.
QString GetExportTypeCode(int kind, const QString& text)
{
    for (const ExportType& type : ExportTypes())
        if (type.kind == kind)
            return type.type;
    return text;
}

std::unique_ptr<IRN_Eksporty> CreateExporterForActivity(int activity, int exportId)
{
    const QString type = ExportTypeOfActivity(activity);
    // Empty covers both an id that is not in the table and an activity of kind 0, so a full export
    // cannot be made here as a single exporter.
    if (type.isEmpty())
        throw Error(QString("Czynność %1 nie eksportuje komunikatu.").arg(activity));
    return CreateExporter(type, "DEFAULT", exportId);
}

// Types and versions are compared as exact text, with no trimming or numeric comparison. A type
// without versions, such as XYZ, is found but still ends in the Error after the inner loop.
std::unique_ptr<IRN_Eksporty> CreateExporter(const QString& type, const QString& version, int exportId)
{
    for (const ExportType& known : ExportTypes()) {
        if (type != QLatin1StringView(known.type))
            continue;
        // Kept apart from the argument so that the Error below can name the version really looked
        // for, not the word "DEFAULT".
        QString chosen = version;
        if (version == u"DEFAULT") {
            // The default replaces only an empty setting. A setting that names a version absent
            // from the list is refused below, so a mistyped setting shows up instead of silently
            // producing another format.
            chosen = ReadSetting(known.versionKey);
            if (chosen.isEmpty())
                chosen = known.defaultVersion();
        }
        for (const ExportVersion& written : known.versions)
            if (chosen == QLatin1StringView(written.version))
                return written.make(exportId);
        throw Error(QString("Eksport komunikatu %1 w wersji %2 nie jest dostępny.").arg(type, chosen));
    }
    // Reached only when the type itself is not in the table. No setting was read in that case, so
    // the message repeats the version as the caller passed it.
    throw Error(QString("Eksport komunikatu %1 w wersji %2 nie jest dostępny.").arg(type, version));
}
