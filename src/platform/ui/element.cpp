/*
 * Turns a description of a control, made of a factory and a set of traits, into a finished widget.
 * Build passes the factory a context narrowed by the element's own field, source and mode, then
 * applies the traits to the result. For a bound field, callbacks run before the widget is made and
 * after its traits are set; the window adopts it last. Copies of an element share their traits
 * until one is changed through Edit.
 */
#include "platform/ui/element.h"

#include "platform/ui/action_menu.h"
#include "platform/ui/layout/parts.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>

namespace ui {
namespace {

constexpr int kFramePadding = 14;

/// The caption before a control. Every form that opens measures its captions, and measuring a text costs as much as
/// laying it out; the same captions come back all day, so the sizes of plain ones are kept for the whole program.
class Caption : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return Kept('s', [this] { return QLabel::sizeHint(); }); }
    QSize minimumSizeHint() const override { return Kept('m', [this] { return QLabel::minimumSizeHint(); }); }

private:
    template <class Measure>
    QSize Kept(QChar which, Measure measure) const
    {
        // Rich text, wrapped text and pictures are measured every time, as the key does not
        // describe them.
        if (textFormat() != Qt::PlainText || wordWrap() || !pixmap().isNull())
            return measure();
        // Polishing may change the font, so it has to come before the key is made.
        ensurePolished();
        // A static in a member template exists once for each Measure type, so the two callers,
        // with their different lambdas, have a table each.
        static QHash<QString, QSize> sizes;
        const QMargins margins = contentsMargins();
        // The text is joined on after the last arg, so a "%1" in a caption is not taken for a
        // placeholder.
        const QString key = QString("%1|%2|%3|%4|%5,%6,%7,%8|%9|%10|%11|")
                                .arg(which)
                                .arg(font().key())
                                .arg(logicalDpiY())
                                .arg(indent())
                                .arg(margins.left())
                                .arg(margins.top())
                                .arg(margins.right())
                                .arg(margins.bottom())
                                .arg(margin())
                                .arg(buddy() ? 1 : 0)
                                .arg(frameWidth()) +
                            text();
        if (const auto found = sizes.constFind(key); found != sizes.cend())
            return *found;
        // Emptying the whole table bounds its memory; captions still in use are simply measured
        // again.
        if (sizes.size() > 5000)
            sizes.clear();
        return *sizes.insert(key, measure());
    }
};

void SetWidth(QWidget& widget, const Traits& traits)
{
    const bool hasButton =
        qobject_cast<QComboBox*>(&widget) || qobject_cast<QAbstractSpinBox*>(&widget) || widget.findChild<QWidget*>();
    // With an "A" 8 pixels wide, 10 characters take 8 * 10 + 14 = 94 pixels, plus the control
    // height where there is a button. Any child widget counts as one.
    const int width = widget.fontMetrics().horizontalAdvance('A') * traits.widthInChars + kFramePadding +
                      (hasButton ? theme::kControlHeight : 0);
    widget.setMinimumWidth(width);
    // Without stretch the minimum is also the maximum. The vertical policy is passed back
    // unchanged, since SetHeight looks after that direction.
    if (traits.stretch == 0) {
        widget.setMaximumWidth(width);
        widget.setSizePolicy(QSizePolicy::Fixed, widget.sizePolicy().verticalPolicy());
    }
}

void SetHeight(QWidget& widget, const Traits& traits)
{
    const bool isList = qobject_cast<QAbstractItemView*>(&widget) || widget.findChild<QAbstractItemView*>();
    // A list gets one row more than asked for: 5 lines take 14 pixels and 6 rows. Other widgets
    // use the line spacing of their font.
    const int height = kFramePadding + (isList ? theme::kRowHeight * (traits.heightInLines + 1)
                                               : widget.fontMetrics().lineSpacing() * traits.heightInLines);
    widget.setMinimumHeight(height);
    if (traits.stretch == 0) {
        widget.setMaximumHeight(height);
        widget.setSizePolicy(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
}

void ApplyTraits(QWidget& widget, const Traits& traits)
{
    if (!traits.name.isEmpty() || !traits.field.isEmpty())
        widget.setObjectName(traits.name.isEmpty() ? traits.field : traits.name);
    if (!traits.hint.isEmpty())
        widget.setToolTip(MarkupToHtml(traits.hint));
    if (traits.widthInChars > 0)
        SetWidth(widget, traits);
    if (traits.heightInLines > 0)
        SetHeight(widget, traits);
    if (!traits.contextMenu.empty())
        SetContextMenu(widget, traits.contextMenu);
    // The custom steps run last, so they can override the name, sizes and menu set above.
    for (const auto& step : traits.setUp)
        step(widget);
}

// A Control follows the mode inherited through the context; another widget has only the mode set
// on its own element, and a container has none.
std::optional<TCommonMode> ModeOf(QWidget& widget, const Traits& traits, const BuildContext& context)
{
    if (widget.property(kIsContainer).toBool())
        return {};
    return dynamic_cast<Control*>(&widget) ? context.mode : traits.mode;
}

} // namespace

TCtrlMode AllowedMode(const Traits& traits)
{
    const auto holds = [](const Condition& condition) { return condition(); };
    // Disabled wins over read-only: one failed condition is enough, and the read-only ones are
    // then not asked. With no conditions the control is editable.
    if (!std::all_of(traits.enabledWhen.begin(), traits.enabledWhen.end(), holds))
        return cmodeDisabled;
    return std::any_of(traits.readOnlyWhen.begin(), traits.readOnlyWhen.end(), holds) ? cmodeReadOnly : cmodeEditable;
}

Element::Element() : traits_(std::make_shared<Traits>()) {}

// A literal would otherwise need two user-defined conversions, to QString and then to Element, and
// C++ applies only one implicitly.
Element::Element(const char* text) : Element(QString(text)) {}

Element::Element(const QString& text)
    : Element(Factory([text](const BuildContext&) {
          auto* label = new Caption(text);
          label->setTextFormat(Qt::PlainText);
          return label;
      }))
{
    isCaption_ = true;
}

Element::Element(Action& action) : Element(Button(action)) {}

Element::Element(Factory factory, QString field, ValueKind kind)
    : factory_(std::move(factory)), traits_(std::make_shared<Traits>(Traits{.field = std::move(field), .kind = kind}))
{
}

// A copy shares the traits with its source; Edit separates them at the first change.
Element::Element(const Element&) = default;
Element& Element::operator=(const Element&) = default;
Element::~Element() = default;

// The caller owns the result, which has no parent yet.
QWidget* Element::Build(const BuildContext& outer) const
{
    if (IsEmpty())
        return new QWidget;

    const Traits& traits = *traits_;
    // The changes go into a copy, so they do not leak to elements built later from the same outer
    // context. Source and mode are inherited when not set here, but the field is always replaced,
    // even by an empty one.
    BuildContext context = outer;
    context.field = traits.field;
    if (traits.source)
        context.source = traits.source;
    if (traits.mode)
        context.mode = traits.mode;

    const bool bound = context.source && !traits.field.isEmpty();
    if (bound)
        context.beforeBinding(*context.source, traits);
    // Until it is returned the widget has no parent, so whatever fails on the way takes it along.
    std::unique_ptr<QWidget> widget(factory_(context));
    ApplyTraits(*widget, traits);
    if (bound)
        context.afterBinding(*widget, *context.source, traits);
    if (context.window)
        context.window->Adopt(*widget, traits, context.source, ModeOf(*widget, traits, context));
    // Ownership is given up only after the last step that could throw.
    return widget.release();
}

Traits& Element::Edit()
{
    // Copies the traits while another element shares them, so adding a condition to one copy
    // leaves the others as they were. Changes must go through here to keep that so.
    if (traits_.use_count() > 1)
        traits_ = std::make_shared<Traits>(*traits_);
    return *traits_;
}

void Element::AddVisibleWhen(Condition condition)
{
    Edit().visibleWhen.push_back(std::move(condition));
}

void Element::AddEnabledWhen(Condition condition)
{
    Edit().enabledWhen.push_back(std::move(condition));
}

void Element::AddReadOnlyWhen(Condition condition)
{
    Edit().readOnlyWhen.push_back(std::move(condition));
}

void Element::AddSetUp(std::function<void(QWidget&)> step)
{
    Edit().setUp.push_back(std::move(step));
}

void Element::AddHandle(void* place, void (*store)(QWidget&, void*))
{
    // The pointer is kept as it is and passed to store at every Build, also of copies, so the
    // place must still exist whenever one of them is built.
    AddSetUp([=](QWidget& widget) { store(widget, place); });
}

} // namespace ui
