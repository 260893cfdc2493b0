// The grouper's context (which message version, sender and recipient are in force), the results of its routines,
// and the state of a stored grouping set.
#pragma once

#include "platform/values/progress.h"

#include <QString>

/// The message header in force, for the whole program. Only ReadMessageHeader writes it.
struct TJGP_USTAWIENIA {
    QString WersjaJgp;
    QString WersjaStala;
    QString IdOdb;
    QString IdInstOdb;
    QString IdNad;
    QString IdInstNad;
};

/// What a routine of the grouper gives: 0 done, 1 no database or incomplete context, 21 unreadable or wrongly built
/// XML or a failed phase-0 rule, 22 a set without identifier or a failed regrouping, 31 wrong sender, recipient or
/// version or nothing to export, 41 the grouping of a set failed.
struct JgpResult {
    int code = 0;
    QString error;

    bool Ok() const { return code == 0; }
};

/// The long routines report through the platform's protocol; a watcher that answers True stops them.
using JgpReport = ProgressKind;
using JgpProgress = Progress;

namespace TJGPAnalizaXML {

TJGP_USTAWIENIA& Context();

/// Fills the context from every `komunikat` child of the root; an absent attribute leaves its field as it was.
JgpResult ReadMessageHeader(const QString& xml);
/// Mode 0 checks the connection only; mode 1 also the fields of the context that a message needs.
bool CheckContext(int mode, QString& error);
QString GetMessageVersion();

/// Flags of a stored set's state.
enum SetState { NoSet = 0, Stored = 1, Sent = 2, HasOutput = 4, Answered = 8 };
/// The sum of the flags; 0 when there is no such set.
int GetSetState(const QString& installation, int set);

} // namespace TJGPAnalizaXML
