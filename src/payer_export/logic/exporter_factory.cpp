#include "payer_export/logic/exporter_factory.h"

#include "data/settings/setting.h"
#include "payer_export/logic/swiad/swiad_exporter.h"

std::unique_ptr<IRN_Eksporty> CreateExporter(const QString& type, const QString& version, int exportId)
{
    const QString chosen = version == u"DEFAULT" ? ReadSetting("SYSTEM.NFZExpImp\\WERSJAEKSP" + type) : version;
    if (type == u"SWIAD" && chosen == u"3;1.2")
        return std::make_unique<TEksportSWIAD_base>(exportId);
    throw Error(QString("Eksport komunikatu %1 w wersji %2 nie jest dostępny.").arg(type, chosen));
}
