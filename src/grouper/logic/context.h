// The grouper's context (which message version, sender and recipient are in force), the results of its routines,
// and the state of a stored grouping set.
#pragma once

#include <QString>

#include <functional>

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

/// Kinds of the lines that the long routines report.
enum class JgpReport { Error = 0, Information = 2, Progress = 5 };
/// Answers true when the user asks to stop. `value` is the percentage of a progress report.
using JgpProgress = std::function<bool(JgpReport kind, const QString& text, int value)>;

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
