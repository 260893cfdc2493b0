#include "platform/ui/leaving.h"

#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

namespace {

/// Qt cannot veto a change of focus, so a refused one is undone before the click that caused it is delivered.
class FocusWarden : public QObject {
public:
    static FocusWarden& Instance()
    {
        static QPointer<FocusWarden> warden;
        if (!warden)
            warden = new FocusWarden;
        return *warden;
    }

    void Leave(Editor& editor)
    {
        const QWidget* window = dynamic_cast<QWidget&>(editor).window();
        if (busyWindow_ == window)
            return;
        const ScopedValue busy(busyWindow_, window);
        editor.Leave();
    }

private:
    FocusWarden() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &FocusWarden::FocusMoved);
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (target->isWidgetType())
                reason_ = static_cast<QFocusEvent*>(event)->reason();
            return false;
        case QEvent::WindowBlocked: interrupted_ = true; return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return target->isWidgetType() && DropsClickOn(target);
        default: return false;
        }
    }

    bool DropsClickOn(QObject* target)
    {
        if (std::exchange(dropClick_, false))
            return true;
        // Tabs take no focus from a click, yet they hide the page that has it.
        const auto* tabs = qobject_cast<QTabBar*>(target);
        return tabs && !Guarded([tabs] { LeaveFocusedEditor(tabs); });
    }

    void FocusMoved(QWidget* from, QWidget* to)
    {
        if (!from || !to || from->window() != to->window() || from->window() == busyWindow_ ||
            EditorOf(from) == EditorOf(to))
            return;
        const bool byClick = reason_ == Qt::MouseFocusReason;
        const QPointer<QWidget> target = to;
        interrupted_ = false;
        const bool left = Guarded([&] { LeaveOrReturnTo(from); });
        // A window that opened meanwhile has taken the release of the button.
        if (byClick && (!left || interrupted_)) {
            dropClick_ = true;
            QTimer::singleShot(0, this, [this] { dropClick_ = false; });
        }
        if (Editor* entered = EditorOf(target); left && entered)
            Guarded([entered] { entered->Enter(); });
    }

    void LeaveOrReturnTo(const QPointer<QWidget>& widget)
    {
        Editor* editor = EditorOf(widget);
        // A control whose page is being hidden by the program is not left by the user: asking anything then (a
        // chooser, a refusal) would run while its page goes away, perhaps for good.
        if (!editor || !widget->isEnabled() || !widget->isVisible())
            return;
        try {
            Leave(*editor);
        } catch (...) {
            if (widget && widget->isVisible()) {
                const ScopedValue busy(busyWindow_, widget->window());
                widget->setFocus(Qt::OtherFocusReason);
            }
            throw;
        }
    }

    Qt::FocusReason reason_ = Qt::OtherFocusReason;
    /// Whose editor is being left. A chooser that it opens meanwhile has editors of its own.
    const QWidget* busyWindow_ = nullptr;
    bool interrupted_ = false;
    bool dropClick_ = false;
};

Editor* FocusedEditor(const QWidget* within)
{
    return EditorOf(within ? within->window()->focusWidget() : QApplication::focusWidget());
}

} // namespace

Editor::Editor()
{
    FocusWarden::Instance();
}

Editor* EditorOf(QWidget* widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (auto* editor = dynamic_cast<Editor*>(widget))
            return editor;
    return nullptr;
}

void FlushFocusedEditor(const QWidget* within)
{
    if (Editor* editor = FocusedEditor(within))
        editor->Flush();
}

void LeaveFocusedEditor(const QWidget* within)
{
    if (Editor* editor = FocusedEditor(within))
        FocusWarden::Instance().Leave(*editor);
}
