// The answers of the nursing-care card, page by page: one table for its editor and its printout.
#pragma once

#include <vector>

enum class AnswerKind {
    Tick,    ///< a Boolean with one box
    Pair,    ///< a Boolean with two boxes: true, false; neither is null
    Letters, ///< one letter of several, each with its box; none ticked is null
    Text,
    Memo,
    Number,
    Date,
};

struct LetterChoice {
    const char* letter;
    const char* caption;
};

struct CardAnswer {
    const char* column;
    AnswerKind kind;
    const char* caption = "";
    /// Of a pair: the second box and the field that it edits, read as NOT the column.
    const char* secondCaption = nullptr;
    const char* secondField = nullptr;
    std::vector<LetterChoice> letters = {};
    int decimals = 0;
    /// The flag that this answer depends on: it is cleared and disabled while the flag is not true (or, inverted,
    /// while it is true).
    const char* enabledBy = nullptr;
    bool inverted = false;
};

/// One line of a group: a heading and its answers side by side.
struct Question {
    const char* heading;
    std::vector<CardAnswer> answers;
};

struct AnswerGroup {
    const char* title;
    std::vector<Question> questions;
};

/// The pages of the card after the first; the first and the last are laid out by hand.
struct CardPage {
    const char* barCaption;
    std::vector<AnswerGroup> groups;
};

namespace nursing_card {

const std::vector<CardPage>& AnswerPages();
/// Every answer of every page, and of the first page those that the table can describe.
std::vector<const CardAnswer*> AllAnswers();
const std::vector<CardAnswer>& FirstPageAnswers();

/// A flag and the answers that clear each other when one becomes true.
struct Exclusion {
    std::vector<const char*> one;
    std::vector<const char*> other;
};
const std::vector<Exclusion>& Exclusions();

} // namespace nursing_card
