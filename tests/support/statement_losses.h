// Work tried with its connection lost at each of its statements in turn: cut before the statement, or its reply lost
// once the server has done it, with the desk able to ask the server afterwards or not. A test runs the work once whole
// to learn its statements, then once for every statement and way. What a form's trial then shows the user is judged
// here too, the same for every form.
#pragma once

#include "support/database.h"
#include "support/lost_reply.h"
#include "support/messages.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

/// How a trial loses the connection at its statement.
enum class Loss {
    /// The session ends just before the statement: nothing of it is done.
    CutBefore,
    /// The server does the statement and its reply is lost; the desk reconnects at once and can ask the server.
    ReplyLost,
    /// The same, and the first connection after it is refused, so that the desk cannot ask what became of it.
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

/// Runs `trial` for every loss and every one of `statements` (1 the first), each under a trace that names the loss
/// and the statement. A trial that fails fatally ends the loop, as it would end a loop written in the test itself.
inline void ForEachLoss(const QStringList& statements, const std::function<void(Loss loss, int statement)>& trial)
{
    const bool failedBefore = testing::Test::HasFatalFailure();
    for (const Loss loss : kLosses)
        for (int statement = 1; statement <= statements.size(); ++statement) {
            SCOPED_TRACE(testing::Message() << NameOf(loss) << " at statement " << statement << " of "
                                            << statements.size() << ": " << statements[statement - 1].toStdString());
            trial(loss, statement);
            if (!failedBefore && testing::Test::HasFatalFailure())
                return;
        }
}

/// The texts of the boxes shown since `since` of them had been, one a line.
inline QString ShownSince(std::size_t since)
{
    QStringList texts;
    const std::vector<Message>& shown = ShownMessages();
    for (std::size_t message = since; message < shown.size(); ++message)
        texts << shown[message].text;
    return texts.join('\n');
}

/// A refusal in the server's own words, which no cashier or clerk should have to read.
inline bool HasServerText(const QString& text)
{
    for (const char* words : {"duplicate key", "violates", "constraint", "ERROR:"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

/// The desk's state after a trial, as the trial reads it.
struct TrialOutcome {
    /// Nothing of the save stored; else all of it or a part.
    enum class Stored { Nothing, Whole, Part } stored = Stored::Nothing;
    /// The form is as after a successful save.
    bool saved = false;
    /// What the user was shown meanwhile.
    QString told;
};

/// How much of a save is stored, from what the database holds `now` and held with `nothing` and with all of it.
inline TrialOutcome::Stored StoredOf(const QString& now, const QString& nothing, const QString& whole)
{
    using Stored = TrialOutcome::Stored;
    return now == nothing ? Stored::Nothing : now == whole ? Stored::Whole : Stored::Part;
}

/// What is wrong with the outcome of the first try, or empty. A save stored whole may be told that it was not
/// confirmed only where the server could not be asked; one that is not stored must never look saved, and no box
/// may carry the server's own words.
inline std::string Untruth(const TrialOutcome& outcome, Loss loss)
{
    using Stored = TrialOutcome::Stored;
    if (outcome.stored == Stored::Part)
        return "only a part is stored";
    if (HasServerText(outcome.told))
        return "the server's text was shown: " + outcome.told.toStdString();
    const bool unconfirmed = outcome.told.contains("nie została potwierdzona");
    if (outcome.stored == Stored::Whole) {
        if (outcome.told.contains("nie zostały zapisane"))
            return "stored whole, yet told that nothing was saved";
        if (!outcome.saved && !unconfirmed)
            return "stored whole, yet the form is not as after a save: " + outcome.told.toStdString();
        if (unconfirmed && loss != Loss::ReplyLostUnasked)
            return "stored whole and the server could be asked, yet told that it was not confirmed";
        return {};
    }
    if (outcome.saved)
        return "nothing stored, yet the form is as after a save";
    if (outcome.told.isEmpty())
        return "nothing stored, and nobody was told";
    return {};
}

/// A form's save, as a trial tries it.
struct FormSave {
    /// Presses what saves, and lets the form settle.
    std::function<void()> save;
    /// Whether the form is as after a successful save.
    std::function<bool()> saved;
    /// What the database holds of the save: `nothing` before it, `whole` after all of it.
    std::function<QString()> stored;
    QString nothing;
    QString whole;
};

/// Tries `form`'s save once while its `statement`-th statement is lost as `loss` says, leaves in `outcome` what the
/// desk then holds and shows, and judges it.
inline void TryLosing(Loss loss, int statement, const FormSave& form, TrialOutcome& outcome)
{
    const std::size_t shown = ShownMessages().size();
    ASSERT_TRUE(LosingStatement(loss, statement, form.save));
    const QString first = form.stored();
    outcome = {.stored = StoredOf(first, form.nothing, form.whole), .saved = form.saved(), .told = ShownSince(shown)};
    EXPECT_EQ(Untruth(outcome, loss), "") << first.toStdString();
}

/// Saves `form` again after a first try that did not look saved, as its user would. It must now look saved, and no
/// box may carry the server's own words. Returns the texts of the boxes that the repeat showed.
inline QString ExpectSavedOnRepeat(const FormSave& form)
{
    const std::size_t before = ShownMessages().size();
    form.save();
    const QString told = ShownSince(before);
    EXPECT_TRUE(form.saved()) << told.toStdString();
    EXPECT_FALSE(HasServerText(told)) << told.toStdString();
    return told;
}
