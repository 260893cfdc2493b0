// The lines of the import report.
#pragma once

#include "platform/values/progress.h"

#include <QString>

/// A line of the import report: "[Błąd] text", "[Ostrzeżenie] text", "[Informacja] text" or " text".
QString ReportLine(ProgressKind kind, const QString& text);

/// The date and time at the head of the report's opening and closing lines.
QString ReportStamp();
