// The inside of a Window, shared by the files that implement it.
#pragma once

#include "platform/ui/window.h"

#include <QPointer>
#include <QTimer>

#include <deque>
#include <list>

class QBoxLayout;
class QEventLoop;

struct Window::State {
    struct PostedCall {
        const void* key;
        std::function<void()> call;
    };
    struct Watcher {
        QPointer<QWidget> widget;
        std::function<void()> update;
    };
    struct NamedControl {
        QPointer<QWidget> widget;
        QString name;
        QString field;
        const DataSource* source;
    };

    bool built = false;
    bool preparedAsWindow = false;
    bool embedded = false;
    bool shown = false;

    QBoxLayout* frame = nullptr;
    /// The content and the side panels.
    QBoxLayout* body = nullptr;
    std::vector<QWidget*> headers;
    QWidget* content = nullptr;
    std::vector<QWidget*> sidePanels;
    QWidget* buttons = nullptr;
    QSize preferredSize;

    QEventLoop* loop = nullptr;
    bool askingToClose = false;
    ModalResult result = ModalResult::None;

    std::deque<PostedCall> posted;
    QTimer postTimer;
    std::list<Watcher> watchers;
    bool updating = false;
    std::vector<NamedControl> controls;
    /// Where FocusFirstControl put the focus last.
    QPointer<QWidget> chosenFocus;
};

/// Every window that exists, oldest first. An entry turns null when its window is destroyed meanwhile.
std::vector<QPointer<Window>> AllWindows();
