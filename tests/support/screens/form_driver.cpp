/*
 * Turns captions and keys into Qt events and signals on a live screen. A move goes through Widget,
 * which raises when the screen is gone, activates its window and updates states; it then finds its
 * target afresh by caption, acts on it and settles, so that the next move sees the results. A
 * failed search becomes an Error that lists what the screen does offer. The driver holds the
 * screen weakly, and a shared flag records that its window was closed.
 */
#include "support/screens/form_driver.h"

#include "forms/controls/check_box.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "support/screens/captions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

[[noreturn]] void Missing(const char* what, const QString& name, const QWidget& screen)
{
    throw Error(QString("No %1 \"%2\" among: %3").arg(what, name, ListCaptions(screen)));
}

void SendKey(QWidget& screen, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {})
{
    // The target is the popup's focused child, then the popup itself, then the focused widget of
    // the window, and the screen when nothing has the focus.
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget())
        target = target->focusWidget();
    if (!target)
        target = screen.window()->focusWidget();
    QTest::sendKeyEvent(QTest::Click, target ? target : &screen, key, text, modifiers);
}

int IndexOfItem(QComboBox& combo, const QString& text)
{
    auto* own = dynamic_cast<TtvComboBox*>(&combo);
    if (own)
        own->ItemCount();
    // Goes from strict to loose: the exact text, then the value, then any item that contains the
    // text. With the items "Jan Nowak" and "Jan", "Jan" gives 1 by the exact match, while "Now"
    // gives 0 by the loose one. An empty text without an item of its own gives -1, which Pick uses
    // to clear the choice.
    int index = combo.findText(text);
    if (index < 0 && own)
        index = own->IndexOfValue(text);
    if (index < 0 && !text.isEmpty())
        index = combo.findText(text, Qt::MatchContains);
    if (index < 0 && !text.isEmpty())
        throw Error(QString("The list has no item \"%1\".").arg(text));
    return index;
}

void Pick(QComboBox& combo, const QString& text)
{
    if (auto* list = dynamic_cast<TtvCustomComboCheckList*>(&combo)) {
        // The text states the whole set, not a change to it: with the items A, B and C, "A;B"
        // gives {0, 1}, so C is unticked. An empty text unticks all of them.
        std::set<int> wanted;
        for (const QString& item : text.split(';', Qt::SkipEmptyParts))
            wanted.insert(IndexOfItem(combo, item));
        for (int index = 0; index < list->ItemCount(); ++index)
            Guarded([&] { list->SetChecked(index, wanted.contains(index)); });
        return;
    }
    const int index = IndexOfItem(combo, text);
    combo.setCurrentIndex(index);
    // Qt sends activated for a user's choice but not for setCurrentIndex, so it is emitted by hand
    // for the handlers that wait for it.
    Q_EMIT combo.activated(index);
}

QMenu* MenuOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->menu();
    auto* tool = qobject_cast<QToolButton*>(widget);
    return tool ? tool->menu() : nullptr;
}

/// In the menus of the buttons and in the context menus.
QAction* FindMenuItem(const QWidget& screen, const QString& caption)
{
    for (QWidget* widget : screen.findChildren<QWidget*>()) {
        QMenu* menu = MenuOf(widget);
        // A context menu is found when it is a direct child of the widget that asks for a custom
        // one.
        if (!menu && widget->contextMenuPolicy() == Qt::CustomContextMenu)
            menu = widget->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        if (!menu || !widget->isVisible() || !widget->isEnabled())
            continue;
        // Handlers of aboutToShow may fill the menu or switch its items, so they run before the
        // items are read, though the menu never opens.
        Q_EMIT menu->aboutToShow();
        // The shortcut after the tab character and the Alt-key mark are cut off first: "&Drukuj",
        // a tab and "Ctrl+P" compare as "Drukuj".
        for (QAction* item : menu->actions())
            if (item->isVisible() && SameCaption(item->text().section('\t', 0, 0).remove('&'), caption))
                return item;
    }
    return nullptr;
}

QWidget* FindTab(const QWidget& screen, const QString& title)
{
    // Finds pages that are not in front too, but no tab that is itself hidden. The result is the
    // page, not the tab widget.
    for (QTabWidget* tabs : screen.findChildren<QTabWidget*>())
        for (int index = 0; index < tabs->count(); ++index)
            if (IsReachable(*tabs) && tabs->isTabVisible(index) && SameCaption(tabs->tabText(index).remove('&'), title))
                return tabs->widget(index);
    return nullptr;
}

} // namespace

FormDriver::FormDriver(QWidget& screen) : screen_(&screen)
{
    BeginDriving();
    auto* window = dynamic_cast<Window*>(&screen);
    // The handler holds the flag and not the driver, so it stays valid when the driver is moved or
    // destroyed.
    if (window)
        closing_ = window->closed.Subscribe([closed = closed_] { *closed = true; });
    // A Window embedded in another one is no window of its own, so the outer window is shown
    // instead.
    if (!screen.window()->isVisible()) {
        if (window && window->isWindow())
            window->ShowWindow();
        else
            screen.window()->show();
    }
    screen.window()->activateWindow();
    Settle();
}

QWidget& FormDriver::Widget() const
{
    if (!screen_)
        throw Error("The screen is gone.");
    // An open popup is left alone, because its keys would be lost if the window behind it were
    // activated.
    if (screen_->isVisible() && !screen_->isActiveWindow() && !QApplication::activePopupWidget()) {
        screen_->activateWindow();
        QApplication::processEvents();
    }
    UpdateWindows();
    return *screen_;
}

QWidget& FormDriver::Find(const QString& label) const
{
    QWidget& screen = Widget();
    QWidget* control = label.isEmpty() ? screen.window()->focusWidget() : FindLabelled(screen, label);
    if (!control)
        Missing("control", label, screen);
    return *control;
}

FormDriver FormDriver::In(const QString& title)
{
    // Groups win over tabs of the same title. The new driver searches inside the group alone, so
    // captions used twice on the screen can be told apart.
    for (QGroupBox* group : Widget().findChildren<QGroupBox*>())
        if (IsReachable(*group) && SameCaption(TextOn(*group), title))
            return FormDriver(*group);
    // GoToTab raises when the tab is missing or disabled, so FindTab is asked for a page that was
    // just found.
    GoToTab(title);
    return FormDriver(*FindTab(Widget(), title));
}

FormDriver& FormDriver::Focus(const QString& label)
{
    QWidget& control = Find(label);
    if (!HasFocus(label))
        FocusControl(control);
    Settle();
    // Asked again after settling, since the editor being left may refuse, or a handler may move
    // the focus on.
    if (!HasFocus(label))
        throw Error(QString("\"%1\" did not get the focus.").arg(label));
    return *this;
}

FormDriver& FormDriver::Fill(const QString& label, const QString& text)
{
    if (!IsEditable(label))
        throw Error(QString("\"%1\" cannot be changed.").arg(label));
    QWidget& control = Find(label);
    // In a radio group the text names a button, so a driver for the group alone clicks it.
    if (dynamic_cast<RadioGroup*>(&control)) {
        FormDriver(control).Click(text);
        return *this;
    }
    Focus(label);
    // A combo that cannot be typed into gets its item picked; everything else is worked with keys,
    // so that the control's own key handling runs.
    if (auto* combo = qobject_cast<QComboBox*>(&control); combo && !combo->isEditable()) {
        Pick(*combo, text);
    } else {
        // Selects the old text, and deletes it if there is any, so that an empty new text clears
        // the control as well.
        SendKey(Widget(), Qt::Key_A, {}, Qt::ControlModifier);
        if (!Read(label).isEmpty())
            SendKey(Widget(), Qt::Key_Delete, {});
        Type(text);
    }
    Guarded([this] { LeaveFocusedEditor(screen_); });
    Settle();
    return *this;
}

FormDriver& FormDriver::Tick(const QString& label, bool ticked)
{
    if (!IsEditable(label))
        throw Error(QString("\"%1\" cannot be changed.").arg(label));
    // IsTicked raises for anything but a button, which the cast below relies on. A box already in
    // the wanted state is not clicked, as a click would turn it over.
    if (IsTicked(label) != ticked) {
        const QPointer<QWidget> box = &Find(label);
        FocusControl(*box);
        static_cast<QAbstractButton&>(*box).click();
        Settle();
    }
    return *this;
}

FormDriver& FormDriver::Type(const QString& text)
{
    QWidget& screen = Widget();
    // Qt's codes for letters are those of the capitals, so "a" is sent as Key_A with the text "a".
    // A line break goes out as Return.
    for (const QChar character : text) {
        if (character == '\n')
            SendKey(screen, Qt::Key_Return, "\r");
        else
            SendKey(screen, Qt::Key(character.toUpper().unicode()), character);
    }
    Settle();
    return *this;
}

FormDriver& FormDriver::Press(const QString& keys)
{
    // In Qt "Enter" names the key of the number pad, so "Ctrl+Enter" is read as "Ctrl+Return". Of
    // a sequence of several strokes the first is used.
    const QKeyCombination combination = QKeySequence(QString(keys).replace("Enter", "Return"))[0];
    if (combination.key() == Qt::Key_unknown)
        throw Error(QString("No such key: %1").arg(keys));
    // Editors insert the text of a key event, not its code. Apart from Space the text is empty
    // here, so letters to be written go through Type.
    SendKey(Widget(), combination.key(), combination.key() == Qt::Key_Space ? " " : "",
            combination.keyboardModifiers());
    Settle();
    return *this;
}

FormDriver& FormDriver::Click(const QString& caption)
{
    if (!CanClick(caption))
        Missing("enabled button", caption, Widget());
    // A button is preferred to a menu item of the same caption. When there is no enabled button,
    // CanClick has already found an enabled item, so the other branch has one to trigger.
    if (const QPointer<QAbstractButton> button = FindButton(Widget(), caption); button && button->isEnabled()) {
        // A click that takes the focus is dropped when the focused editor refuses to be left.
        const bool takesFocus = button->focusPolicy() & Qt::ClickFocus;
        if (takesFocus || !button->isVisible())
            FocusControl(*button);
        // Moving the focus runs handlers that may delete the button, hence the weak pointer and
        // the second test.
        if (button && (!takesFocus || button->window()->focusWidget() == button))
            button->click();
    } else {
        FindMenuItem(Widget(), caption)->trigger();
    }
    Settle();
    return *this;
}

FormDriver& FormDriver::ClickLink(const QString& text)
{
    // The first capture is the target, the second the words shown. For a link that shows "Pokaż
    // raport" with the target "raport", the text "Pokaż" matches and linkActivated carries
    // "raport".
    static const QRegularExpression link(R"(<a [^>]*href=["']([^"']*)["'][^>]*>(.*?)</a>)");
    for (QLabel* label : Widget().findChildren<QLabel*>()) {
        for (const QRegularExpressionMatch& match : link.globalMatch(label->text())) {
            if (label->isVisible() && match.captured(2).contains(text)) {
                Q_EMIT label->linkActivated(match.captured(1));
                Settle();
                return *this;
            }
        }
    }
    Missing("link", text, Widget());
}

FormDriver& FormDriver::GoToTab(const QString& title)
{
    QWidget* page = FindTab(Widget(), title);
    if (!page || !page->isEnabled())
        Missing("enabled tab", title, Widget());
    // The page is turned to only if Guarded returns true, so an editor that refuses to be left
    // keeps its own page in front.
    if (Guarded([page] { LeaveFocusedEditor(page); }))
        FocusControl(*page);
    Settle();
    return *this;
}

FormDriver& FormDriver::CloseWindow()
{
    // close asks the window first, and it may refuse; IsOpen tells afterwards whether it did.
    Widget().window()->close();
    Settle();
    return *this;
}

QString FormDriver::Read(const QString& label) const
{
    QWidget* control = &Find(label);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Has to stand before the test for QComboBox: a check list is a combo too, and would be read
    // by its current item instead of its ticked ones.
    if (auto* list = dynamic_cast<TtvCustomComboCheckList*>(control))
        return list->GetDisplayText();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (auto* memo = qobject_cast<QTextEdit*>(control))
        return memo->toPlainText();
    if (auto* radio = dynamic_cast<RadioGroup*>(control))
        return radio->ItemIndex() < 0 ? QString() : TextOn(radio->Button(radio->ItemIndex()));
    // The general cases come last: the value of a data control without a case above, then the
    // caption of any other widget.
    if (auto* other = dynamic_cast<DataControl*>(control))
        return other->Value().AsString();
    return TextOn(*control);
}

bool FormDriver::IsTicked(const QString& label) const
{
    auto* box = qobject_cast<QAbstractButton*>(&Find(label));
    if (!box)
        Missing("check box", label, Widget());
    return box->isChecked();
}

bool FormDriver::IsEditable(const QString& label) const
{
    QWidget& control = Find(label);
    const auto* data = dynamic_cast<DataControl*>(&control);
    // A data control must also allow changes to its data; for other widgets, taking input is
    // enough.
    return TakesInput(control) && (!data || data->CanModify());
}

bool FormDriver::HasFocus(const QString& label) const
{
    const QWidget& control = Find(label);
    // The window remembers its focused widget even while it is inactive. A focused child counts as
    // well, since a composite control hands the focus to its inner editor.
    const QWidget* focused = control.window()->focusWidget();
    return control.isVisible() && focused && (focused == &control || control.isAncestorOf(focused));
}

bool FormDriver::CanClick(const QString& caption) const
{
    if (const QAbstractButton* button = FindButton(Widget(), caption); button && button->isEnabled())
        return true;
    const QAction* item = FindMenuItem(Widget(), caption);
    return item && item->isEnabled();
}

bool FormDriver::Shows(const QString& text) const
{
    for (const QWidget* part : Widget().findChildren<QWidget*>())
        if (part->isVisible() && TextOn(*part).contains(text))
            return true;
    // Tab titles are not widgets with a text of their own, so they are searched apart, and must
    // match as a whole caption rather than in part.
    return FindTab(Widget(), text) != nullptr;
}

bool FormDriver::IsOpen() const
{
    // Covers a screen that was destroyed, one that is hidden and one whose window has reported
    // itself closed.
    return screen_ && screen_->isVisible() && !*closed_;
}

QString FormDriver::Title() const
{
    return Widget().windowTitle();
}

GridDriver FormDriver::Grid(int index) const
{
    // By their places: a splitter keeps its children in another order than it shows them.
    std::map<std::pair<int, int>, DataGrid*> grids;
    // The map sorts by top edge, then by left edge: grids at x 400, y 100, at x 0, y 100 and at x
    // 0, y 300 get the indexes 1, 0 and 2.
    for (QWidget* part : Widget().findChildren<QWidget*>())
        if (auto* grid = dynamic_cast<DataGrid*>(part); grid && grid->isVisible())
            grids[{grid->mapToGlobal(QPoint()).y(), grid->mapToGlobal(QPoint()).x()}] = grid;
    if (index >= std::ssize(grids))
        throw Error("There is no such grid in sight.");
    return GridDriver(*std::next(grids.begin(), index)->second);
}
