// The payer's grouper parameters (PGJ: one version of one grouper type with its dictionaries, lists, groups and
// tariffs) and its summation matrices (MAS), each message in one transaction.
#pragma once

#include "grouper/logic/context.h"

namespace TJGPAnalizaXML {

/// 0 imported; 1, 21 and 31 leave the database untouched. Other failures, and a stop asked through `progress`,
/// raise after everything was rolled back.
JgpResult ImportGrouperParameters(const QString& message, const JgpProgress& progress = {});
JgpResult ImportSummationMatrices(const QString& message, const JgpProgress& progress = {});

/// The id of a new grouper version: a prefix before the two-digit procedure, algorithm and parameter versions.
int NewGrouperVersionId(const QString& procedures, const QString& algorithm, const QString& parameters);

} // namespace TJGPAnalizaXML
