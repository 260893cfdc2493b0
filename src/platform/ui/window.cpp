// A window's parts and the controls that it knows by name.
#include "platform/ui/layout/parts.h"
#include "platform/ui/theme.h"
#include "platform/ui/window_state.h"
#include "platform/values/class_name.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>

namespace {

// Non-owning pointers in order of construction. The constructor adds a window and the destructor
// removes it, so no entry outlives its window.
std::vector<Window*> liveWindows;

void UpdateWindowsWhenIdle()
{
    // The static makes the connection once, however many windows are created. The event dispatcher
    // must exist by the first window, because a failed connection would be kept and never tried
    // again.
    static const QMetaObject::Connection connection =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, UpdateWindows);
}

} // namespace

std::vector<QPointer<Window>> AllWindows()
{
    // A copy, so the caller may create or destroy windows while looping over it. A window
    // destroyed meanwhile turns null in the copy, so test each entry before use.
    return {liveWindows.begin(), liveWindows.end()};
}

Window* WindowOf(const QWidget* widget)
{
    // The search starts at the widget itself, so a Window yields itself, and null yields null.
    for (; widget; widget = widget->parentWidget())
        if (auto* window = dynamic_cast<const Window*>(widget))
            return const_cast<Window*>(window);
    return nullptr;
}

Window::Window() : state_(std::make_unique<State>())
{
    // The frame stacks headers, body and buttons from top to bottom. The body sets the content
    // beside the side panels and, with its stretch of 1, takes the spare height.
    state_->frame = new QVBoxLayout(this);
    state_->frame->setContentsMargins(theme::kMargin, theme::kMargin, theme::kMargin, theme::kMargin);
    state_->frame->setSpacing(theme::kMargin);
    state_->body = new QHBoxLayout;
    state_->frame->addLayout(state_->body, 1);

    state_->postTimer.setSingleShot(true);
    connect(&state_->postTimer, &QTimer::timeout, this, [this] { RunPostedCall(); });
    liveWindows.push_back(this);
    UpdateWindowsWhenIdle();
}

Window::~Window()
{
    std::erase(liveWindows, this);
}

void Window::EnsureBuilt()
{
    // The flag is set before Build runs, so a nested call made from Build returns at once instead
    // of building twice.
    if (std::exchange(state_->built, true))
        return;
    setObjectName(ClassName());
    Build();
    OrderTabStops();
}

QString Window::ClassName() const
{
    // Gives the derived class only once construction is over; called from this constructor, it
    // would name Window itself.
    return ClassNameOf(typeid(*this));
}

void Window::EmbedInto(QWidget* host)
{
    // Set ahead of EnsureBuilt, so that Build can already ask IsEmbedded. An embedded window drops
    // its own margins.
    state_->embedded = true;
    state_->frame->setContentsMargins({});
    EnsureBuilt();
    if (!host)
        return;
    if (!host->layout())
        (new QVBoxLayout(host))->setContentsMargins({});
    host->layout()->addWidget(this);
    show();

    // Qt puts late arrivals at the end of the Tab order; they belong where their host is.
    ui::ChainAfter(*host, ui::TabStops(*this));
}

bool Window::IsEmbedded() const
{
    return state_->embedded;
}

Window* Window::Outer() const
{
    // isWindow is tested first because a top-level window may also have a parent widget, its
    // owner, which does not embed it.
    return isWindow() ? nullptr : WindowOf(parentWidget());
}

Action& Window::AddAction(const QString& caption, Event<void()> onExecute)
{
    return actlistAux.Add(caption, std::move(onExecute));
}

ui::BuildContext Window::Context()
{
    return {.window = this};
}

QWidget* Window::BuildPart(const ui::Element& part)
{
    return part.Build(Context());
}

void Window::SetContent(const ui::Element& content)
{
    // The old content goes first, and the pointer is cleared before the delete. Index 0 below
    // keeps new content left of side panels that are already there.
    delete std::exchange(state_->content, nullptr);
    state_->content = ui::BuildScrolled(content, Context());
    state_->body->insertWidget(0, state_->content, 1);
}

void Window::SetButtons(const ui::Element& buttons)
{
    delete std::exchange(state_->buttons, nullptr);
    state_->buttons = BuildPart(buttons);
    state_->frame->addWidget(state_->buttons);
}

bool Window::HasButtons() const
{
    return state_->buttons != nullptr;
}

void Window::AddHeader(QWidget& header)
{
    // The count of earlier headers is the index: the first goes to 0, the second to 1, each
    // pushing the body and buttons down.
    state_->frame->insertWidget(static_cast<int>(state_->headers.size()), &header);
    state_->headers.push_back(&header);
}

void Window::AddSidePanel(QWidget& panel)
{
    state_->body->addWidget(&panel);
    state_->sidePanels.push_back(&panel);
}

void Window::SetPreferredSize(int width, int height)
{
    state_->preferredSize = {width, height};
}

QSize Window::PreferredSize() const
{
    return state_->preferredSize;
}

/// Tab follows the reading order, whatever the order in which the parts were made.
void Window::OrderTabStops()
{
    // Headers, content, side panels, then buttons. Content and buttons may be null, which the loop
    // below skips.
    std::vector<QWidget*> parts = state_->headers;
    parts.push_back(state_->content);
    parts.insert(parts.end(), state_->sidePanels.begin(), state_->sidePanels.end());
    parts.push_back(state_->buttons);

    std::vector<QWidget*> stops;
    for (const QWidget* part : parts)
        if (part)
            for (QWidget* stop : ui::TabStops(*part))
                stops.push_back(stop);
    // The chain is relinked only when its order differs from the wanted one.
    if (stops != ui::TabStops(*this))
        ui::ChainAfter(*this, stops);
}

void Window::Adopt(QWidget& widget, const ui::Traits& traits, DataSource* source, std::optional<TCommonMode> mode)
{
    // Registers only what FindControl can use: a named or bound widget, or a Control, which may be
    // found through its source alone.
    if (!traits.name.isEmpty() || !traits.field.isEmpty() || dynamic_cast<Control*>(&widget))
        state_->controls.push_back({&widget, traits.name, traits.field, source});

    if (!traits.visibleWhen.empty()) {
        // The conditions are copied because the lambda outlives `traits`. All of them must hold
        // for the widget to show.
        const auto visible = [conditions = traits.visibleWhen] {
            return std::all_of(conditions.begin(), conditions.end(), [](const Condition& holds) { return holds(); });
        };
        ui::Follow(this, widget, visible, [&widget](bool on) { widget.setVisible(on); });
    }

    // A plain window has no modes: of these it knows only the ones that never allow editing.
    if (mode == cmmInactive || mode == cmmInactiveRO)
        SetCtrlMode(widget, mode == cmmInactive ? cmodeDisabled : cmodeReadOnly);
    else if (!traits.enabledWhen.empty() || !traits.readOnlyWhen.empty())
        ui::Follow(
            this, widget, [traits] { return ui::AllowedMode(traits); },
            [&widget](TCtrlMode allowed) { SetCtrlMode(widget, allowed); });
}

QWidget* Window::FindControl(const QString& nameOrField, const DataSource* source) const
{
    // Takes the first match that is enabled and not itself hidden, else the first match of any
    // kind. If two controls share a name and the earlier is hidden, the later one wins. Widgets
    // already destroyed are skipped.
    const auto first = [this](const auto& matches) -> QWidget* {
        QWidget* hidden = nullptr;
        for (const State::NamedControl& control : state_->controls) {
            if (!control.widget || !matches(control))
                continue;
            if (!control.widget->isHidden() && control.widget->isEnabled())
                return control.widget;
            hidden = hidden ? hidden : control.widget.data();
        }
        return hidden;
    };
    const auto same = [&](const QString& text) { return text.compare(nameOrField, Qt::CaseInsensitive) == 0; };
    const DataSource* preferred = source ? source : const_cast<Window*>(this)->Context().source;

    // A name beats a field, so a control named like another control's field is found first.
    QWidget* found = first([&](const auto& control) { return same(control.name); });
    if (!found)
        found = first([&](const auto& control) { return same(control.field) && control.source == preferred; });
    // Only a caller that gave no source accepts a field bound to a different one.
    if (!found && !source)
        found = first([&](const auto& control) { return same(control.field); });
    if (!found && source)
        found = first([&](const auto& control) {
            // The last resort ignores the text: an entry of this source without a field, holding
            // an item view among its descendants.
            return control.source == source && control.field.isEmpty() &&
                   control.widget->template findChild<QAbstractItemView*>();
        });
    return found;
}

void Window::Focus(const QString& nameOrField, const DataSource* source)
{
    QWidget* widget = FindControl(nameOrField, source);
    if (!widget)
        return;
    FocusControl(*widget);
    // The match may be a whole grid found by its source, so the control is also told which field
    // was asked for.
    if (auto* control = dynamic_cast<Control*>(widget))
        control->FocusField(nameOrField);
}

void Window::FocusFirstControl()
{
    state_->chosenFocus = FindFirstFocusableControl(*this);
    if (state_->chosenFocus)
        state_->chosenFocus->setFocus(Qt::TabFocusReason);
}

bool Window::HasChosenFocus() const
{
    // Asks the top-level window for its focus widget, not the application, so the answer holds
    // while another window is active.
    return state_->chosenFocus && window()->focusWidget() == state_->chosenFocus;
}
