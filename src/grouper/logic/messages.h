// The grouper's messages with the payer: the export of the stored sets as a request, and the import of the payer's
// grouping results for them.
#pragma once

#include "grouper/logic/context.h"
#include "platform/postgres/statement.h"

namespace TJGPAnalizaXML {

/// Which sets an export takes: a mode above 0 is the one set of that id.
enum ExportMode { NotSent = 0, NotAnswered = -1 };

struct ExportRun {
    QString message;
    /// 0 takes the next number of the generation sequence.
    int generation = 0;
    int read = 0;
    int sent = 0;
};

/// The phase-0 copies of the chosen sets as one message; each set is marked as sent (or refused for its message
/// version) in a transaction of its own. `restriction` is a condition on the set row `j` with its own values.
JgpResult ExportGroupingRequests(const QString& installation, int mode, const db::Statement& restriction,
                                 ExportRun& run, const JgpProgress& progress = {});

struct ImportRun {
    int loaded = 0;
    int total = 0;
};

/// Each answer for a stored version of a set is kept and the set grouped again with it.
JgpResult ImportGroupingResults(const QString& message, ImportRun& run, const JgpProgress& progress = {},
                                bool firstOption = true, bool secondOption = false);

} // namespace TJGPAnalizaXML
