// A file imported through the dispatch, as the import window does it, for the tests of the payer's messages.
#pragma once

#include "payer_import/logic/import_formats.h"
#include "payer_import/logic/progress.h"

#include <QStringList>

#include <optional>

/// True when the file is imported whole; `report` keeps the report's lines. When the dispatch refuses the file, the
/// refusal is `refused` and the report's only line.
inline bool ImportDispatched(const QString& path, QStringList& report, std::optional<QString>* refused = nullptr)
{
    const ProbedMessage probed = ProbeMessage(path);
    auto chosen = ChooseImporter(probed.type, probed.version, probed.subVersion);
    if (auto* refusal = std::get_if<QString>(&chosen)) {
        report = QStringList{*refusal};
        if (refused)
            *refused = *refusal;
        return false;
    }
    report.clear();
    return std::get<ChosenImporter>(chosen).importer->Import(
        path,
        [&report](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << ReportLine(kind, text);
            return false;
        },
        &probed);
}
