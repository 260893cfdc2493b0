// A grouping set (`zestaw-swiadczen`) read into the engine's objects, and its phase-0 form: checked, without the
// patient's personal data and without what the message version in force does not carry.
#pragma once

#include "grouper/logic/context.h"
#include "grouper/logic/engine.h"

namespace TJGPAnalizaXML {

/// Whether the message version in force is one of the earliest, which carry no discharge reasons.
bool IsEarlyMessageVersion();

/// Fills a fresh engine set; 21 when the text is not a set.
JgpResult LoadSet(const QString& xml, int version, TJGP_Zestaw& set);

/// The phase-0 text of the set with `nr-wersji` = `version`, or 21 with the rule that failed.
JgpResult GeneratePhase0(const QString& xml, QString& phase0, int version);

} // namespace TJGPAnalizaXML
