// What the Pharmindex screens make of that database's texts: the indications of a package with the patient's
// diseases in bold, and the nesting of the ATC codes.
#pragma once

#include <QHash>
#include <QStringList>

#include <vector>

class Dataset;

namespace pharmindex {

/// "E10,E11/I10" with the codes that begin a code of the patient's in bold, once for each such code; the groups are
/// joined with " / ".
QString HighlightIndications(const QString& indications, const QStringList& patientCodes);

/// The level of an ATC code in its tree, from its length: 1 gives 0, 3 gives 1, 4 gives 2, 5 gives 3, 7 gives 4.
int AtcLevel(const QString& code);

/// For codes in their order, the index of each one's parent, -1 for a root: a deeper code goes under the last one
/// above it that is not as deep.
std::vector<int> AtcParents(const QStringList& codes);
/// How deep each code stands in that tree, 0 for a root.
QHash<QString, int> AtcDepths(const QStringList& codes);
/// The same for the rows of a list of pharm_atc ordered by atc_code.
QHash<QString, int> AtcDepths(const Dataset& atc);

} // namespace pharmindex
