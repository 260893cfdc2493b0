// How every step of the import road reports: lines of the report, the status text and the progress bars.
#pragma once

#include <QString>

#include <functional>

enum class ProgressKind {
    Error = 0,
    Warning = 1,
    Information = 2,
    Plain = 3,
    Status = 4,
    Percent = 5,
    /// The bar of one file's download.
    Download = 8,
};

using TProgressCallback = std::function<void(ProgressKind kind, const QString& text, int value)>;

/// A line of the import report: "[Błąd] text", "[Ostrzeżenie] text", "[Informacja] text" or " text".
QString ReportLine(ProgressKind kind, const QString& text);
