// The real message boxes and desktop.
#pragma once

#include "platform/ui/outside/desktop.h"
#include "platform/ui/outside/message_box.h"

// Runs each message as a modal box and returns once it is closed.
class QtMessageBoxes : public MessageBoxes {
public:
    Answer Show(const Message& message) override;
};

class QtDesktop : public Desktop {
public:
    std::optional<QString> ChooseFileToOpen(const FileRequest& request) override;
    std::optional<QColor> ChooseColour(const QColor& initial) override;
    QStringList ChooseFilesToOpen(const FileRequest& request) override;
    std::optional<QString> ChooseFileToSave(const FileRequest& request) override;
    std::optional<QString> ChooseFolder(const FileRequest& request) override;
    bool Open(const QUrl& url) override;
};

/// Keeps both installed for as long as it lives.
class QtOutside {
    QtMessageBoxes boxes_;
    QtDesktop desktop_;
    // Members are destroyed in reverse order, so these two take the implementations out of use
    // before boxes_ and desktop_ go away. Keep them declared last.
    Outside<MessageBoxes> boxesInUse_{boxes_};
    Outside<Desktop> desktopInUse_{desktop_};
};
