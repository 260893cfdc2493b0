/*
 * Builds push buttons for a screen: ones that mirror an Action, run a handler, close the window
 * with a result, or drop down a menu or a filtered list. Each Button constructor hands Word a
 * factory that makes a PushButton from a BuildContext, and the chained methods add steps through
 * With that work on the finished widget. Captions that can change are passed to Follow, which
 * calls back into ShowCaption. An Action is captured by reference throughout, so it must outlive
 * the button built from it.
 */
#include "platform/ui/action_menu.h"
#include "platform/ui/icons.h"
#include "platform/ui/layout/parts.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>

namespace ui {
namespace {

class PushButton : public QPushButton {
public:
    PushButton(const QString& caption, Event<void()> onClick)
    {
        ShowCaption(caption, {});
        connect(this, &QPushButton::clicked, this, [onClick] { Guarded(onClick); });
    }

    // The caption is kept apart from the button's text, because an icon-only button has an empty
    // text but still needs its caption as accessible name and, when no hint is given, as tooltip.
    void ShowCaption(const QString& caption, const QString& hint)
    {
        caption_ = caption;
        setAccessibleName(caption);
        setText(iconOnly_ ? QString() : caption);
        if (!hint.isEmpty() || iconOnly_)
            setToolTip(hint.isEmpty() ? caption : hint);
    }

    void ShowIconOnly()
    {
        iconOnly_ = true;
        setFixedSize(theme::kControlHeight + theme::kSpacing, theme::kControlHeight);
        // Passing the present tooltip back keeps a hint set earlier; with none, the caption takes
        // its place.
        ShowCaption(caption_, toolTip());
    }

protected:
    /// Only the action says whether its button is down.
    void nextCheckState() override {}

private:
    QString caption_;
    bool iconOnly_ = false;
};

QWidget* BuildActionButton(Action& action, const BuildContext& context)
{
    auto* button = new PushButton(action.CaptionWithShortcut(), [&action] { action.Execute(); });
    button->setIcon(Icon(action.icon));
    // Holds what the callback below displays, copied by value. The icon is not among these, so it
    // is read once, when the button is built.
    const auto look = [&action] { return std::tuple(action.caption, action.shortcut, action.hint, action.checked); };
    Follow(context.window, *button, look, [button, &action](const auto&) {
        button->ShowCaption(action.CaptionWithShortcut(), action.hint);
        // Must come before setChecked, which Qt ignores on a button that is not checkable. An
        // unticked action leaves an ordinary button.
        button->setCheckable(action.checked);
        button->setChecked(action.checked);
    });
    return button;
}

/// A click, Enter or Space on an item that can be ticked ticks it and leaves the menu open.
class StickyTicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu)
            return false;
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool key = event->type() == QEvent::KeyPress && [event] {
            const int pressed = static_cast<QKeyEvent*>(event)->key();
            return pressed == Qt::Key_Return || pressed == Qt::Key_Enter || pressed == Qt::Key_Space;
        }();
        QAction* item = menu->activeAction();
        if (!(click || key) || !item || !item->isCheckable() || !item->isEnabled())
            return false;
        // trigger() flips the tick and runs the item's handlers. Returning true then keeps the
        // event from QMenu, whose own handling would close the menu.
        item->trigger();
        return true;
    }
};

/// Fills the menu with the items each time it opens; a filter line above them when there are more than one.
void FillDropList(QMenu& menu, const std::vector<DropItem>& items, const Event<void(int)>& pick)
{
    // Deletes the actions left from the previous opening, and the filter's action takes its line
    // edit with it, so the pointers captured below last only until the next opening.
    menu.clear();
    std::vector<QAction*> entries;
    QLineEdit* filter = nullptr;
    if (items.size() > 1) {
        filter = new QLineEdit(&menu);
        filter->setPlaceholderText("Szukaj...");
        filter->setClearButtonEnabled(true);
        auto* line = new QWidgetAction(&menu);
        line->setDefaultWidget(filter);
        menu.addAction(line);
        menu.addSeparator();
    }
    for (const DropItem& item : items) {
        QAction* entry = menu.addAction(item.name);
        entry->setToolTip(item.hint);
        entry->setEnabled(item.enabled);
        // The id is copied because the list of items is gone by the time an entry is clicked.
        QObject::connect(entry, &QAction::triggered, &menu, [pick, id = item.id] { Guarded([&] { pick(id); }); });
        entries.push_back(entry);
    }
    if (items.empty())
        menu.addAction("(brak)")->setEnabled(false);
    if (!filter)
        return;
    QObject::connect(filter, &QLineEdit::textChanged, &menu, [entries](const QString& text) {
        for (QAction* entry : entries)
            entry->setVisible(entry->text().contains(text.trimmed(), Qt::CaseInsensitive));
    });
    // Enter takes the first entry left in sight.
    QObject::connect(filter, &QLineEdit::returnPressed, &menu, [&menu, entries] {
        for (QAction* entry : entries)
            if (entry->isVisible() && entry->isEnabled()) {
                // Triggering an entry from code does not close the menu, so it is closed here
                // first. Hidden and disabled entries are passed over; if none is left, Enter does
                // nothing.
                menu.close();
                entry->trigger();
                return;
            }
    });
    // This runs while the menu is only about to show, so the focus is set from the event loop,
    // once the menu is up.
    QMetaObject::invokeMethod(
        filter, [filter] { filter->setFocus(); }, Qt::QueuedConnection);
}

} // namespace

Button::Button(Action& action)
    : Word([&action](const BuildContext& context) { return BuildActionButton(action, context); })
{
    // Asking for visibility is also what calls Update; the enabled condition below merely reads
    // the field.
    VisibleWhen([&action] {
        action.Update();
        return action.visible;
    });
    EnabledWhen([&action] { return action.enabled; });
}

Button::Button(const QString& caption, Event<void()> onClick)
    : Word([=](const BuildContext&) { return new PushButton(caption, onClick); })
{
}

Button::Button(const QString& caption, ModalResult result)
    : Word([=](const BuildContext& context) {
          return new PushButton(caption, [window = context.window, result] { window->Close(result); });
      })
{
    if (result == ModalResult::Ok)
        Default();
    if (result == ModalResult::Cancel)
        Cancels();
}

Button::Button(const QString& caption, const std::vector<Action*>& menu) : Button(caption, Event<void()>())
{
    With([menu](QPushButton& button) { button.setMenu(NewActionMenu(menu, &button)); });
}

Button::Button(LiveText caption, std::function<std::vector<DropItem>()> items, Event<void(int)> pick)
    : Word([=](const BuildContext& context) {
          auto* button = new PushButton(caption(), {});
          // setMenu does not take ownership, so the button is made the menu's parent.
          auto* menu = new QMenu(button);
          menu->setToolTipsVisible(true);
          // items() is evaluated before the menu is cleared, so if it throws, the earlier entries
          // stay.
          QObject::connect(menu, &QMenu::aboutToShow, menu,
                           [menu, items, pick] { Guarded([&] { FillDropList(*menu, items(), pick); }); });
          button->setMenu(menu);
          Follow(context.window, *button, caption, [button](const QString& now) { button->ShowCaption(now, {}); });
          return button;
      })
{
}

Button& Button::Icon(const QString& name)
{
    return With([name](QPushButton& button) { button.setIcon(::Icon(name)); });
}

Button& Button::StickyMenu(Event<void()> onClose)
{
    return With([onClose](QPushButton& button) {
        // The menu must already be set when this step runs; on a button without one it does
        // nothing.
        QMenu* menu = button.menu();
        if (!menu)
            return;
        menu->installEventFilter(new StickyTicks(menu));
        // The item that closed it is carried out after this, so the call waits for it.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, onClose] {
            QMetaObject::invokeMethod(
                menu, [onClose] { Guarded(onClose); }, Qt::QueuedConnection);
        });
    });
}

Button& Button::IconOnly()
{
    // The cast holds because every constructor of Button builds a PushButton; a new one must do
    // the same.
    return With([](QPushButton& button) { static_cast<PushButton&>(button).ShowIconOnly(); });
}

Button& Button::Primary()
{
    return With([](QPushButton& button) { theme::SetRole(&button, theme::Role::PrimaryButton); });
}

Button& Button::Flat()
{
    return With([](QPushButton& button) { theme::SetRole(&button, theme::Role::FlatButton); });
}

Button& Button::Default()
{
    return Primary().With([](QPushButton& button) { button.setProperty(kIsDefaultButton, true); });
}

Button& Button::Cancels()
{
    return With([](QPushButton& button) {
        button.setProperty(kIsCancelButton, true);
        button.setFocusPolicy(Qt::TabFocus);
    });
}

Element OkCancel()
{
    return Row{Spacer{}, Button{"OK", ModalResult::Ok}, Button{"Anuluj", ModalResult::Cancel}};
}

} // namespace ui
