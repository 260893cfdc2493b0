#include "payer_import/logic/progress.h"

#include "platform/values/clock.h"

QString ReportLine(ProgressKind kind, const QString& text)
{
    switch (kind) {
    case ProgressKind::Error:
        return "[Błąd] " + text;
    case ProgressKind::Warning:
        return "[Ostrzeżenie] " + text;
    case ProgressKind::Information:
        return "[Informacja] " + text;
    default:
        return " " + text;
    }
}

QString ReportStamp()
{
    return Now().toString("yyyy-MM-dd hh:mm:ss");
}
