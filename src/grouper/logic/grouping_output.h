// The payer's answer for a set merged into the engine's candidates, and the grouping output of the set: the groups
// of both groupers, and their problems.
#pragma once

#include "grouper/logic/context.h"
#include "grouper/logic/engine.h"

class TSAXXMLWriter;

/// A problem that the payer reported for a set instead of groups.
struct JgpProblem {
    QString waga;
    QString kod;
    QString opis;
};

namespace TJGPAnalizaXML {

/// Reads the answer's groups into the set; what it cannot use is left out. Gives the payer's problem, if any.
JgpProblem ApplyPayerAnswer(const QString& answer, TJGP_Zestaw& set);

/// The output text of the set, without a declaration.
QString WriteGroupingOutput(bool answerGiven, TJGP_Zestaw& set, const JgpProblem& payer, QString localError,
                            const JgpProgress& progress = {});

/// One group as `jgp`, `jgp-neg` or `swiadcz-wyk`, inside the element that the writer is in.
void WriteJgpElement(const TJGP_Jgp& group, TSAXXMLWriter& writer);

} // namespace TJGPAnalizaXML
