// Answers to primary-care declarations that other installations of the clinic handed over go on to them. The
// formats of those answers (P_DEK, Z_WDP) name it as what follows their import:
//
//     .afterImport = ForwardDeclarationAnswers,
#pragma once

#include "platform/values/progress.h"

#include <QString>

struct MessageHeader;

/// Mails to every other installation of the clinic a copy of the answer with the declarations that it handed over,
/// under their own numbers. An answer that was itself forwarded ("_TV") goes no further.
void ForwardDeclarationAnswers(const MessageHeader& header, const QString& fileName, const Progress& progress);
