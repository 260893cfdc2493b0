// The grouping run: every set of a grouper request is registered in the store with its phase-0 copy, grouped and
// given its output; and the grouping of one set in memory, which the import of the payer's results also uses.
#pragma once

#include "grouper/logic/context.h"
#include "grouper/logic/engine.h"

namespace TJGPAnalizaXML {

/// Registers and groups each set of the request, each in its own transaction. Raises, after undoing that set, when
/// grouping a set fails.
JgpResult GroupRequest(const QString& request, bool firstOption = false, bool secondOption = false);

/// The opening of the problem that the export answers for a set of another message version.
inline const QString kVersionRefusal = "Nie mozna wysłać JGP. Niepoprawna wersja komunikatu: ";
/// Whether the stored answer is that refusal.
bool IsVersionRefusal(const QString& answer);

/// The two texts hold the same set, whatever their `nr-wersji`.
bool SameSetXml(const QString& stored, const QString& fresh);

/// Groups one set together with the payer's answer (may be empty) into `output`; writes nothing to the database.
/// 21 when the text is not a set, 41 with the message of any other failure. A failure of the local grouping is not
/// one: it is written into the output as the local grouper's problem.
JgpResult GroupSet(const QString& installation, int set, int version, const QString& xml, const QString& answer,
                   QString& output, const JgpProgress& progress, JgpEngineOptions options);

} // namespace TJGPAnalizaXML
