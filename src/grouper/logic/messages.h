// The grouper's messages with the payer: the export of the stored sets as a request, and the import of the payer's
// grouping results for them.
#pragma once

#include "grouper/logic/context.h"
#include "platform/postgres/statement.h"

#include <QStringList>

#include <optional>

namespace TJGPAnalizaXML {

/// Which sets an export takes: a mode above 0 is the one set of that id.
enum ExportMode { NotSent = 0, NotAnswered = -1 };

/// The sets that an export in `mode` takes that are registered under the message version in force, by installation
/// and id: each row gives `xml_faza_0`, the id of the set's stored copy, by which a run marks it as sent (a new
/// version of the set has a new copy), `id_inst`, `id_opi` and the copy `xml`. `restriction` is a condition on the
/// set row `j` with its own values; a single set ignores it.
db::Statement SelectGroupingRequests(const QString& installation, int mode, const db::Statement& restriction);
/// The sets of the same choice registered under another message version cannot be sent: each gets the refusal as
/// its answer, in a transaction of its own. Gives a line for each.
QStringList RefuseOtherVersions(const QString& installation, int mode, const db::Statement& restriction);
/// A set's request as the message carries it, from its stored copy; nothing when the copy cannot be read.
std::optional<QString> GroupingRequestXml(const QString& stored);

struct ImportRun {
    int loaded = 0;
    int total = 0;
};

/// Each answer for a stored version of a set is kept and the set grouped again with it.
JgpResult ImportGroupingResults(const QString& message, ImportRun& run, const JgpProgress& progress = {},
                                bool firstOption = true, bool secondOption = false);

} // namespace TJGPAnalizaXML
