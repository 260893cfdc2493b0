#include "platform/ui/action_menu.h"
#include "platform/ui/icons.h"
#include "platform/ui/layout/parts.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QPushButton>

namespace ui {
namespace {

class PushButton : public QPushButton {
public:
    PushButton(const QString& caption, Event<void()> onClick)
    {
        ShowCaption(caption, {});
        connect(this, &QPushButton::clicked, this, [onClick] { Guarded(onClick); });
    }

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
    const auto look = [&action] { return std::tuple(action.caption, action.shortcut, action.hint, action.checked); };
    Follow(context.window, *button, look, [button, &action](const auto&) {
        button->ShowCaption(action.CaptionWithShortcut(), action.hint);
        button->setCheckable(action.checked);
        button->setChecked(action.checked);
    });
    return button;
}

} // namespace

Button::Button(Action& action)
    : Word([&action](const BuildContext& context) { return BuildActionButton(action, context); })
{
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

Button& Button::Icon(const QString& name)
{
    return With([name](QPushButton& button) { button.setIcon(::Icon(name)); });
}

Button& Button::IconOnly()
{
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
