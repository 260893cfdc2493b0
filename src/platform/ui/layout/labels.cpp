/*
 * Builds text labels from markup, either fixed or following a live text, and lets chained calls
 * adjust them. Each modifier passes With a function that works on the QLabel, so wrapping,
 * alignment, font, role and link handling are settings of the widget itself.
 */
#include "platform/ui/layout/parts.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QLabel>

namespace ui {
namespace {

QLabel* NewLabel(const QString& markup)
{
    auto* label = new QLabel(MarkupToHtml(markup));
    // Set explicitly so that Qt does not guess the format from the text; the converted markup is
    // HTML even when it holds no tags.
    label->setTextFormat(Qt::RichText);
    return label;
}

auto InRole(theme::Role role)
{
    return [role](QLabel& label) { theme::SetRole(&label, role); };
}

} // namespace

Label::Label(const QString& markup) : Word([markup](const BuildContext&) { return NewLabel(markup); }) {}

Label::Label(LiveText markup)
    : Word([markup = std::move(markup)](const BuildContext& context) {
          // Starts empty; the text comes through Follow, and each new one passes through the same
          // conversion as fixed markup.
          QLabel* label = NewLabel({});
          Follow(context.window, *label, markup, [label](const QString& text) { label->setText(MarkupToHtml(text)); });
          return label;
      })
{
}

Label& Label::Wrapped()
{
    return With([](QLabel& label) {
        label.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label.setWordWrap(true);
    });
}

Label& Label::Centered()
{
    return With([](QLabel& label) { label.setAlignment(Qt::AlignCenter); });
}

Label& Label::Bold()
{
    return With([](QLabel& label) {
        QFont font = label.font();
        font.setBold(true);
        label.setFont(font);
    });
}

Label& Label::Title()
{
    return With(InRole(theme::Role::Title));
}

Label& Label::Muted()
{
    return With(InRole(theme::Role::Muted));
}

Label& Label::Warning()
{
    return With(InRole(theme::Role::Danger));
}

Label& Label::Boxed()
{
    return With(InRole(theme::Role::Value));
}

Label& Label::OnLink(Event<void(const QString&)> handler)
{
    return With([handler](QLabel& label) {
        // The label is also the context object, so the connection ends with it.
        QObject::connect(&label, &QLabel::linkActivated, &label,
                         [handler](const QString& href) { Guarded([&] { handler(href); }); });
    });
}

} // namespace ui
