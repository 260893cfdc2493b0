// The month's bulk jobs lose each of their statements in turn, in each of the ways a connection goes: the tables of
// their tests run a job once whole to learn its statements, then once for every statement and way.
#pragma once

#include "support/database.h"
#include "support/lost_reply.h"

#include <QStringList>

#include <functional>

enum class Loss {
    /// The session is ended just before the statement: nothing of it is done.
    CutBefore,
    /// The server does the statement and its reply is lost; the desk reconnects at once and can ask the server.
    ReplyLost,
    /// The same, and the first reconnection is refused: the desk cannot ask what became of the statement.
    ReplyLostUnasked,
};

inline constexpr Loss kLosses[] = {Loss::CutBefore, Loss::ReplyLost, Loss::ReplyLostUnasked};

inline const char* NameOf(Loss loss)
{
    switch (loss) {
    case Loss::CutBefore: return "cut before";
    case Loss::ReplyLost: return "reply lost";
    case Loss::ReplyLostUnasked: return "reply lost, server not asked";
    }
    return "";
}

/// The statements that `work` sends, one line each.
inline QStringList StatementsOf(const std::function<void()>& work)
{
    const StatementCounter counter;
    work();
    QStringList texts;
    for (const db::Statement& statement : counter.Statements())
        texts << statement.text.simplified().left(90);
    return texts;
}

/// Runs `work` while the `statement`-th statement that it sends (1 the first) is lost as `loss` says. `work` must
/// catch what it wants to see; false when that statement never came.
inline bool LosingStatement(Loss loss, int statement, const std::function<void()>& work)
{
    if (loss == Loss::CutBefore) {
        const CutBeforeStatement cut(statement);
        work();
        return cut.HasCut();
    }
    const LoseReply lost([left = statement](const db::Statement&) mutable { return --left == 0; },
                         loss == Loss::ReplyLost ? LoseReply::After::Reconnects : LoseReply::After::RefusesOnce);
    work();
    return lost.HasLost();
}
