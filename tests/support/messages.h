// The user's side of the message boxes and of the desktop. A box that no test expected fails the test, and so does
// an expected one that never came. Errors that reach the guard are boxes too.
#pragma once

#include "platform/ui/outside/desktop.h"
#include "platform/ui/outside/message_box.h"

#include <deque>
#include <functional>
#include <vector>

/// The next box must hold `text`, and is answered so. `meanwhile` runs while it is up.
void ExpectMessage(const QString& text, Answer answer = Answer::Ok, std::function<void()> meanwhile = {});
/// For the rest of the test, any number of boxes that hold `text` are answered so.
void AllowMessage(const QString& text, Answer answer = Answer::Ok);
/// Every box of this test so far.
const std::vector<Message>& ShownMessages();

/// What the user will pick in the next file or folder dialog; an empty path cancels it.
void ChooseFile(const QString& path, int filter = 0);
const std::vector<QUrl>& OpenedUrls();

/// A folder that is empty when the test begins and removed when it ends.
QString ScratchFolder();

/// Stands in for the user during one test.
class ScriptedUser : public MessageBoxes, public Desktop {
public:
    ScriptedUser();
    ~ScriptedUser() override;

    Answer Show(const Message& message) override;
    std::optional<QString> ChooseFileToOpen(const FileRequest& request) override;
    std::optional<QString> ChooseFileToSave(const FileRequest& request) override { return ChooseFileToOpen(request); }
    std::optional<QString> ChooseFolder(const FileRequest& request) override { return ChooseFileToOpen(request); }
    bool Open(const QUrl& url) override;

    struct Reply {
        QString text;
        Answer answer;
        std::function<void()> meanwhile = {};
    };

    std::deque<Reply> expected;
    std::vector<Reply> allowed;
    std::vector<Message> shown;
    std::deque<std::pair<QString, int>> files;
    std::vector<QUrl> opened;

private:
    Outside<MessageBoxes> boxes_{*this};
    Outside<Desktop> desktop_{*this};
    ErrorReporter previousReporter_;
};
