/*
 * Puts the bracketed word for its kind before a report text; other kinds get a single blank.
 */
#include "payer_import/logic/progress.h"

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
