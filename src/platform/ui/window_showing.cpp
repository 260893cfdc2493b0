// How a window appears, takes its keys and closes.
#include "platform/ui/dialogs/dialog_parent.h"
#include "platform/ui/layout/parts.h"
#include "platform/ui/leaving.h"
#include "platform/ui/window_state.h"
#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int kNarrowestWindow = 420;
constexpr QMargins kRoomForFrame{8, 32, 8, 8};
// Where the platform tells no work area (Wayland, a bare server), a task bar is still likely at the bottom.
constexpr QMargins kRoomForTaskBar{0, 0, 0, 40};

/// Darkens a window while a dialog is open over it.
class TGrayedForm : public QWidget {
public:
    // It shows a darkened picture of the window, taken once: a veil that one sees through had the whole window under
    // it painted again when it came, and again whenever anything under it changed.
    explicit TGrayedForm(QWidget& covered) : QWidget(&covered), picture_(covered.grab())
    {
        QPainter(&picture_).fillRect(QRect({}, covered.size()), QColor(20, 30, 45, 90));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(covered.rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(20, 30, 45));
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
};

bool PressMarkedButton(Window& window, const char* mark)
{
    window.UpdateState();
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->property(mark).toBool() && button->isVisible() && button->isEnabled() &&
            WindowOf(button) == &window) {
            button->click();
            return true;
        }
    }
    return false;
}

/// What a window may take of `screen`, inside its title bar and frame and clear of the task bar.
QRect RoomForWindow(const QScreen& screen)
{
    const QRect available = screen.availableGeometry();
    return available - kRoomForFrame - (available == screen.geometry() ? kRoomForTaskBar : QMargins());
}

} // namespace

void Window::PrepareAsWindow(QWidget* owner)
{
    EnsureBuilt();
    if (std::exchange(state_->preparedAsWindow, true))
        return;
    AddWindowParts();
    OrderTabStops();
    UpdateState();

    const QRect room = RoomForWindow(*(owner ? owner->screen() : screen()));
    const QSize wanted = sizeHint().expandedTo({kNarrowestWindow, 0}).expandedTo(state_->preferredSize);
    QRect place({}, wanted.boundedTo(room.size()));
    place.moveCenter(owner ? owner->geometry().center() : room.center());
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    setGeometry(place);
}

ModalResult Window::ShowModal(Backdrop backdrop)
{
    const QPointer<QWidget> owner = DialogParent();
    setWindowFlag(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    PrepareAsWindow(owner);

    // It may have closed itself while it was being set up.
    if (state_->result == ModalResult::None) {
        const QPointer<QWidget> veil = owner && backdrop == Backdrop::Grayed ? new TGrayedForm(*owner) : nullptr;
        QEventLoop loop;
        const ScopedValue running(state_->loop, &loop);
        create();
        if (owner)
            windowHandle()->setTransientParent(owner->windowHandle());
        show();
        activateWindow();
        if (state_->result == ModalResult::None)
            loop.exec(QEventLoop::DialogExec);
        hide();
        delete veil;
        if (owner)
            owner->activateWindow();
    }
    state_->posted.clear();
    const ModalResult result = std::exchange(state_->result, ModalResult::None);
    return result == ModalResult::None ? ModalResult::Cancel : result;
}

void Window::ShowWindow()
{
    PrepareAsWindow(QApplication::activeWindow());
    state_->result = ModalResult::None;
    show();
    raise();
    activateWindow();
}

bool Window::Close(ModalResult result)
{
    if (state_->loop && state_->result != ModalResult::None)
        return true;
    // Saving on the way out may close the window once more, with a better result.
    if (state_->askingToClose) {
        state_->result = result;
        return true;
    }

    state_->result = ModalResult::None;
    try {
        const ScopedValue asking(state_->askingToClose, true);
        if (result == ModalResult::Ok || result == ModalResult::Yes)
            FlushFocusedEditor(this);
        if (!FormCloseQuery(result))
            throw Abort();
    } catch (const Abort&) {
        state_->result = ModalResult::None;
        return false;
    }
    if (state_->result == ModalResult::None)
        state_->result = result;

    FormClose();
    if (state_->loop)
        state_->loop->quit();
    else if (!IsEmbedded())
        hide();
    closed();
    return true;
}

void Window::closeEvent(QCloseEvent* event)
{
    const bool modal = state_->loop != nullptr;
    bool agreed = false;
    Guarded([&] { agreed = Close(); });
    event->setAccepted(agreed && !modal);
}

void Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(state_->shown, true))
        return;
    UpdateState();
    if (isWindow() && !focusWidget())
        FocusFirstControl();
    Post([this] { FormShow(); });
}

void Window::hideEvent(QHideEvent* event)
{
    if (state_->loop && !event->spontaneous())
        state_->loop->quit();
}

Action* Window::FindShortcut(const QKeySequence& keys)
{
    return actlistAux.FindByShortcut(keys);
}

bool Window::RunShortcut(const QKeySequence& keys)
{
    Action* action = FindShortcut(keys);
    if (!action && isWindow()) {
        // The windows around the focus have had their turn; now come the other embedded ones.
        for (const QPointer<Window>& inner : AllWindows())
            if (!action && inner != this && inner->window() == this && inner->isVisible())
                action = inner->FindShortcut(keys);
    }
    return action && action->Execute();
}

bool Window::HandleKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const Qt::Key key = event.key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(event.key());
    if (key == 0 || key == Qt::Key_unknown)
        return false;
    if (RunShortcut(QKeyCombination(modifiers, key)))
        return true;
    if (modifiers != Qt::NoModifier)
        return false;

    if (key == Qt::Key_Escape) {
        if (PressMarkedButton(*this, ui::kIsCancelButton))
            return true;
        return state_->loop && (Close(), true);
    }
    if (key != Qt::Key_Return)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
        return true;
    }
    return PressMarkedButton(*this, ui::kIsDefaultButton) || (isWindow() && focusNextChild());
}

void Window::keyPressEvent(QKeyEvent* event)
{
    // A key that is held down must not accept or delete one row after another.
    bool handled = !event->isAutoRepeat();
    if (handled)
        Guarded([&] { handled = HandleKey(*event); });
    event->setAccepted(handled);
}
