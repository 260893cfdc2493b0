#include "payer_export/logic/exporter_factory.h"

#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/ref/ref_exporter.h"
#include "payer_export/logic/ref/ref_text_exporter.h"
#include "payer_export/logic/rrswi/rrswi_exporter.h"
#include "payer_export/logic/swiad/swiad_exporter.h"

namespace {

template <class Format>
std::unique_ptr<IRN_Eksporty> Make(int exportId)
{
    return std::make_unique<Format>(exportId);
}

std::function<QString()> Fixed(const char* version)
{
    return [version] { return QString(version); };
}

} // namespace

const std::vector<ExportType>& ExportTypes()
{
    static const std::vector<ExportType> types = {
        {"XYZ", 0, "", Fixed(""), {}},
        {"SWIAD",
         1,
         "SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD",
         [] { return QString(AppCtxGeneral().GetWorkYear() > 2010 ? "6;4.0" : "5;1.5"); },
         {{"3;1.2", Make<TEksportSWIAD_base>}}},
        {"RRSWI",
         2,
         "SYSTEM.NFZExpImp\\WERSJAEKSPRRSWI",
         Fixed("1;1.5"),
         {{"1;1.2", Make<TRN_Eksp_RRSWI_1_1_2>},
          {"1;1.4", Make<TRN_Eksp_RRSWI_1_1_4>},
          {"1;1.5", Make<TRN_Eksp_RRSWI_1_1_5>}}},
        {"DEKL", 3, "SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", Fixed("4;1.4"), {}},
        {"LIOCZ", 4, "SYSTEM.NFZExpImp\\WERSJAEKSPLIOCZ", Fixed("3;1.2"), {}},
        {"KOL", 5, "SYSTEM.NFZExpImp\\WERSJAEKSPKOL", Fixed("1.04"), {}},
        {"ZBPOZ", 6, "SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", Fixed("2;1.2"), {}},
        {"REF",
         7,
         "SYSTEM.NFZExpImp\\WersjaEkspREF",
         Fixed("2.1"),
         {{"2.0", Make<TEksportREF_base>},
          {"2.1", Make<TEksportREF_2_1>},
          {"2.2", Make<TEksportREF_2_2>},
          {"txt", Make<TRN_Eksp_FAKT_KS>}}},
        {"FZX", 8, "SYSTEM.NFZExpImp\\WERSJAEKSPFZX", Fixed("1;1.02"), {}},
        {"JGP", 9, "SYSTEM.NFZExpImp\\WersjaEkspJGP", Fixed("1.2"), {}},
    };
    return types;
}

QString GetExportTypeCode(int kind, const QString& text)
{
    for (const ExportType& type : ExportTypes())
        if (type.kind == kind)
            return type.type;
    return text;
}

std::unique_ptr<IRN_Eksporty> CreateExporter(const QString& type, const QString& version, int exportId)
{
    for (const ExportType& known : ExportTypes()) {
        if (type != QLatin1StringView(known.type))
            continue;
        QString chosen = version;
        if (version == u"DEFAULT") {
            chosen = ReadSetting(known.versionKey);
            if (chosen.isEmpty())
                chosen = known.defaultVersion();
        }
        for (const ExportVersion& written : known.versions)
            if (chosen == QLatin1StringView(written.version))
                return written.make(exportId);
        throw Error(QString("Eksport komunikatu %1 w wersji %2 nie jest dostępny.").arg(type, chosen));
    }
    throw Error(QString("Eksport komunikatu %1 w wersji %2 nie jest dostępny.").arg(type, version));
}
