#include "shell/flow/callable_bars.h"

#include "core/activities/flow.h"
#include "forms/base/dialog_form.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"
#include "platform/ui/wrap_layout.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

const std::map<int, const char*> kStandardShortcuts = {
    {call::kAccept, "F9"}, {call::kCancel, "Esc"}, {call::kNew, "F7"}, {call::kEdit, "F6"}, {call::kDelete, "F8"}};

/// By the way a caption begins; the first that fits.
constexpr std::pair<const char*, const char*> kUsualIcons[] = {
    {"Now", "list-add"},
    {"Dodaj", "list-add"},
    {"Usuń", "edit-delete"},
    {"Dane pacjenta", "user-identity"},
    {"Dane", "documentinfo"},
    {"Zmień", "edit-rename"},
    {"Zmiana", "edit-rename"},
    {"Druk", "document-print"},
    {"Wydruk", "document-print"},
    {"Zatwierdź", "dialog-ok-apply"},
    {"Zrealizuj", "dialog-ok-apply"},
    {"Wyb", "dialog-ok-apply"},
    {"Anuluj", "dialog-cancel"},
    {"Odwołaj", "dialog-cancel"},
    {"Wykreśl", "dialog-cancel"},
    {"Wycofaj", "edit-undo"},
    {"Rejestr", "meeting-attending"},
    {"Rozlicz", "view-financial-list"},
    {"Harmonogram", "view-time-schedule"},
    {"Wolne terminy", "edit-find"},
    {"Dokumenty", "document-multiple"},
    {"Historia", "view-history"},
    {"Statystyki", "office-chart-bar"},
    {"Eksport", "document-export"},
    {"Import", "document-import"},
};

struct Menu {
    Place place;
    const char* caption;
    const char* icon;
};
constexpr Menu kMenus[] = {{Place::Menu, "Funkcje dodatkowe", "application-menu"},
                           {Place::Print, "Druk", "document-print"},
                           {Place::Config, "Ustawienia", "configure"}};

bool IsMenu(Place place)
{
    return place >= Place::Menu;
}

QString IconOf(const TBryCallableActivity& callable)
{
    if (!callable.icon.isEmpty() || IsMenu(callable.place))
        return callable.icon;
    const QString caption = QString(callable.caption).remove('&');
    for (const auto& [beginning, icon] : kUsualIcons)
        if (caption.startsWith(QString(beginning)))
            return icon;
    return "go-next";
}

QString ShortcutOf(const TBryCallableActivity& callable)
{
    const auto standard = kStandardShortcuts.find(callable.code);
    const bool implied = callable.shortcut.isEmpty() && !IsMenu(callable.place) && standard != kStandardShortcuts.end();
    return implied ? standard->second : callable.shortcut;
}

/// A click leaves the focus in the list that the command is about.
void KeepFocusAway(QPushButton& button)
{
    button.setFocusPolicy(Qt::TabFocus);
}

bool HasVisibleChild(const QWidget& widget)
{
    const auto buttons = widget.findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) { return !button->isHidden(); });
}

} // namespace

CallableBars::CallableBars(Window& page, const TBryRunningActivity& activity) : page_(page), activity_(activity)
{
    TfBFDSets& main = *activity.mainForm;
    for (const TBryCallableActivity& callable : activity.callables) {
        TfBFDSets& form = callable.form ? *callable.form : main;
        const Place ownBar = &form == &main ? Place::Top : Place::Bottom;
        Place place = callable.place == Place::Bar ? ownBar : callable.place;
        if (place == Place::Bottom && activity.extraForms.empty())
            place = Place::Top;
        placed_[place].push_back(callable.code == call::kSeparator ? nullptr : &AddAction(callable, form));
    }
    AddAcceptButtons(main, Place::Top);
    for (const auto& lower : activity.extraForms)
        AddAcceptButtons(*lower, Place::Bottom);
    AddAction({call::kRefresh, "Odśwież", Place::Bar, "F3"}, main);
}

Action& CallableBars::AddAction(const TBryCallableActivity& callable, TfBFDSets& form)
{
    const int code = callable.code;
    return actions_.Add(callable.caption, [code, &form] { Flow().RunCallable(code, &form); })
        .Shortcut(ShortcutOf(callable))
        .Hint(callable.hint)
        .Icon(IconOf(callable))
        .EnabledWhen([code, &form] { return form.IsActivityCallEnabled(code); });
}

/// A dialog that can be edited always shows them, so that its bar does not jump; a list only while it is edited.
void CallableBars::AddAcceptButtons(TfBFDSets& form, Place bar)
{
    const auto acceptsIt = [&](const TBryCallableActivity& callable) {
        return callable.code == call::kAccept && (callable.form ? callable.form : activity_.mainForm.get()) == &form;
    };
    if (form.HasOwnAcceptButtons() || std::any_of(activity_.callables.begin(), activity_.callables.end(), acceptsIt))
        return;

    const bool always = dynamic_cast<TfABFDSetsDlg*>(&form) && (form.Allows(Op::Edit) || form.Allows(Op::New));
    const auto offered = [always, &form] {
        const TFormMode mode = form.GetFormMode();
        return form.ActAccept.visible && (always || mode == fmodeEdit || mode == fmodeInsert);
    };
    accepting_[bar].push_back(&AddAction({call::kAccept, "Zatwierdź"}, form).VisibleWhen(offered).Tag(call::kAccept));
    accepting_[bar].push_back(&form.ActAcceptEx);
    accepting_[bar].push_back(&AddAction({call::kCancel, "Anuluj"}, form).VisibleWhen(offered));
}

std::vector<ui::Element> CallableBars::Buttons(const Actions& actions) const
{
    std::vector<ui::Element> buttons;
    for (Action* action : actions) {
        if (!action)
            continue;
        ui::Button button(*action);
        buttons.push_back((action->tag == call::kAccept ? button.Primary() : button.Flat()).With(KeepFocusAway));
    }
    return buttons;
}

QWidget* CallableBars::BuildMainBar()
{
    std::vector<ui::Element> buttons = Buttons(placed_[Place::Top]);
    for (const Menu& menu : kMenus) {
        const Actions& entries = placed_[menu.place];
        if (std::any_of(entries.begin(), entries.end(), std::identity()))
            buttons.push_back(ui::Button(menu.caption, entries).Icon(menu.icon).Flat().With(KeepFocusAway));
    }
    QWidget* bar = BuildBar(buttons, Place::Top);
    theme::SetRole(bar, theme::Role::Bar);
    bar->layout()->setContentsMargins(theme::kMargin, theme::kSpacing / 2, theme::kMargin, theme::kSpacing / 2);
    return bar;
}

QWidget* CallableBars::BuildLowerBar()
{
    return BuildBar(Buttons(placed_[Place::Bottom]), Place::Bottom);
}

QWidget* CallableBars::BuildBar(const std::vector<ui::Element>& left, Place bar)
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins({});

    auto* commands = new WrapLayout;
    commands->setSpacing(2);
    row->addLayout(commands, 1);
    for (const ui::Element& button : left)
        commands->addWidget(button.Build({.window = &page_}));
    for (const ui::Element& button : Buttons(accepting_[bar]))
        row->addWidget(button.Build({.window = &page_}), 0, Qt::AlignTop);

    page_.Watch(*strip, [strip] { strip->setVisible(HasVisibleChild(*strip)); });
    return strip;
}
