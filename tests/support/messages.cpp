/*
 * Plays the user from lists that the test fills in advance, and records the boxes shown and the
 * addresses opened. The free functions add to or read the lists of the ScriptedUser now alive, and
 * Show and ChooseFileToOpen use them up when the program asks.
 */
#include "support/messages.h"

#include <QDir>

namespace {

// Set by the constructor and cleared by the destructor. The free functions use it unchecked, so
// they may be called only while a ScriptedUser lives.
ScriptedUser* user = nullptr;

QString ScratchPath()
{
    return QDir::homePath() + "/scratch";
}

/// The answer that gets an operation out of the way.
Answer Refusal(const Message& message)
{
    // Cancel is preferred to No. A box with neither gets its first button, so `buttons` must not
    // be empty.
    for (const Answer answer : {Answer::Cancel, Answer::No})
        if (std::count(message.buttons.begin(), message.buttons.end(), answer))
            return answer;
    return message.buttons.front();
}

} // namespace

ScriptedUser::ScriptedUser()
    : previousReporter_(SetErrorReporter(
          [](const std::exception& error) { ShowMessage({.text = ErrorText(error), .icon = Message::Icon::Error}); }))
{
    user = this;
}

ScriptedUser::~ScriptedUser()
{
    // Only expected replies must be used up; an allowed one that never came is no failure.
    for (const Reply& reply : expected)
        ADD_FAILURE() << "This message never appeared: " << reply.text;
    SetErrorReporter(previousReporter_);
    QDir(ScratchPath()).removeRecursively();
    user = nullptr;
}

Answer ScriptedUser::Show(const Message& message)
{
    shown.push_back(message);
    const auto fits = [&](const Reply& reply) { return message.text.simplified().contains(reply.text.simplified()); };

    // Only the front is tried, so expected boxes must come in the order they were announced.
    // Blanks and line breaks are evened out on both sides before comparing.
    if (!expected.empty() && fits(expected.front())) {
        const Reply reply = std::move(expected.front());
        // Removed before `meanwhile` runs, since that may bring up another box, which must then
        // meet the next expectation.
        expected.pop_front();
        EXPECT_THAT(message.buttons, testing::Contains(reply.answer)) << "No such button under: " << message.text;
        if (reply.meanwhile)
            reply.meanwhile();
        return reply.answer;
    }
    if (const auto reply = std::find_if(allowed.begin(), allowed.end(), fits); reply != allowed.end())
        return reply->answer;
    ADD_FAILURE() << "Unexpected message: " << message.text.simplified();
    return Refusal(message);
}

std::optional<QString> ScriptedUser::ChooseFileToOpen(const FileRequest& request)
{
    if (files.empty()) {
        ADD_FAILURE() << "Unexpected file dialog: " << request.caption;
        return std::nullopt;
    }
    const auto [path, filter] = files.front();
    files.pop_front();
    if (request.chosenFilter)
        *request.chosenFilter = filter;
    // An empty path cancels the dialog, yet its entry is used up and its filter handed over all
    // the same.
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

bool ScriptedUser::Open(const QUrl& url)
{
    opened.push_back(url);
    return true;
}

void ExpectMessage(const QString& text, Answer answer, std::function<void()> meanwhile)
{
    user->expected.push_back({text, answer, std::move(meanwhile)});
}

void AllowMessage(const QString& text, Answer answer)
{
    user->allowed.push_back({text, answer});
}

const std::vector<Message>& ShownMessages()
{
    return user->shown;
}

void ChooseFile(const QString& path, int filter)
{
    user->files.emplace_back(path, filter);
}

const std::vector<QUrl>& OpenedUrls()
{
    return user->opened;
}

QString ScratchFolder()
{
    QDir().mkpath(ScratchPath());
    return ScratchPath();
}
