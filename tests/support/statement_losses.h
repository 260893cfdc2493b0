// A save tried with its connection lost at each of its statements in turn: cut before the statement, or its reply
// lost once the server has done it, with the desk able to ask the server afterwards or not. What a trial then shows
// the user is judged here, the same for every form.
#pragma once

#include "support/database.h"
#include "support/lost_reply.h"
#include "support/messages.h"

#include <optional>
#include <string>
#include <vector>

// A namespace of its own: the tests of the settlement's bulk jobs name their losses alike, in their own header.
namespace form_losses {

/// How a trial loses the connection at its statement.
enum class Loss {
    /// The session ends just before the statement: nothing of it is done.
    CutBefore,
    /// The server does the statement and its reply is lost; the desk reconnects at once.
    ReplyLost,
    /// The same, and the first connection after it is refused, so that the desk cannot ask what became of it.
    ReplyLostUnasked,
};

inline constexpr Loss kEveryLoss[] = {Loss::CutBefore, Loss::ReplyLost, Loss::ReplyLostUnasked};

inline const char* NameOf(Loss loss)
{
    constexpr const char* kNames[] = {"cut before", "reply lost to", "reply lost, server not asked, to"};
    return kNames[static_cast<int>(loss)];
}

/// Loses the default connection at the `statement`-th statement sent while it lives (1 is the next one).
class LossAt {
public:
    LossAt(Loss loss, int statement)
    {
        const auto nth = [left = statement](const db::Statement&) mutable { return --left <= 0; };
        if (loss == Loss::CutBefore)
            cut_.emplace(nth);
        else
            lost_.emplace(nth, loss == Loss::ReplyLost ? LoseReply::After::Reconnects : LoseReply::After::RefusesOnce);
    }

    bool Happened() const { return cut_ ? cut_->HasCut() : lost_->HasLost(); }

private:
    std::optional<CutBeforeStatement> cut_;
    std::optional<LoseReply> lost_;
};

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
    enum class Stored { Nothing, Whole, Part } stored;
    /// The form is as after a successful save.
    bool saved;
    /// What the user was shown meanwhile.
    QString told;
};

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

} // namespace form_losses
