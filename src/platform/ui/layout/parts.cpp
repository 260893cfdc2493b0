/*
 * Holds the shared building blocks of layouts: a box that packs its items at the start, containers
 * filled from elements, lines of captions with controls, and scrolled content. Fill puts built
 * content into a PackedLayout, and BuildScrolled wraps such a container in a scroll area. Widgets
 * under construction are held by unique_ptr in Fill and BuildLine, so an exception from Build does
 * not leak them.
 */
#include "platform/ui/layout/parts.h"

#include "platform/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>

namespace ui {
namespace {

Qt::Orientation OrientationOf(const QBoxLayout& box)
{
    return box.direction() == QBoxLayout::LeftToRight ? Qt::Horizontal : Qt::Vertical;
}

/// The last item of a PackedLayout.
class Filler : public QSpacerItem {
public:
    explicit Filler(const PackedLayout& box) : QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), box_(box)
    {
    }

    Qt::Orientations expandingDirections() const override
    {
        // Takes the spare space along the box only when no other item expands that way; otherwise
        // it would compete with them for it.
        return Qt::Orientations(OrientationOf(box_)) & ~box_.expandingDirections();
    }

private:
    const PackedLayout& box_;
};

/// Shows and hides a caption together with its control.
class CaptionTie : public QObject {
public:
    CaptionTie(QLabel& caption, QWidget& control) : QObject(&caption), caption_(caption)
    {
        control.installEventFilter(this);
        // A hide before the filter was installed has sent its event already. A new widget also
        // counts as hidden until it is shown, so the attribute is needed to tell a deliberate hide
        // from that.
        if (control.testAttribute(Qt::WA_WState_ExplicitShowHide) && control.isHidden())
            caption.hide();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // These events concern the control's own state within its parent, so hiding a whole page
        // does not touch the caption.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            caption_.setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }

private:
    QLabel& caption_;
};

void Tie(QLabel& caption, QWidget& control, const Traits& traits)
{
    caption.setBuddy(&control);
    new CaptionTie(caption, control);
    if (traits.required) {
        caption.setTextFormat(Qt::RichText);
        // Rich text does not treat & as a shortcut mark, so it is removed: "&Name" becomes "Name"
        // followed by a coloured star.
        caption.setText(QString("<nobr>%1 <span style='color:%2'>*</span></nobr>")
                            .arg(caption.text().remove('&').toHtmlEscaped(), theme::kDanger.name()));
    }
}

class ScrolledContent : public QScrollArea {
public:
    QSize sizeHint() const override { return widget()->sizeHint(); }
    // Content with a minimum of 600 by 80 gives 240 by 80; beyond the limit it scrolls.
    QSize minimumSizeHint() const override { return widget()->minimumSizeHint().boundedTo({240, 120}); }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::event(event);
    }
};

/// A scroll area takes the height for a width as a minimum, so wrapped text must not make it the preferred one.
class ScrollPane : public QWidget {
public:
    int heightForWidth(int width) const override { return layout()->minimumHeightForWidth(width); }
};

} // namespace

PackedLayout::PackedLayout(Direction direction, QWidget* parent) : QBoxLayout(direction, parent)
{
    setContentsMargins({});
    setSpacing(theme::kSpacing);
    // Added first and kept last: both Append methods insert at count() - 1, just before it.
    addSpacerItem(new Filler(*this));
}

void PackedLayout::Append(QWidget* widget, int share)
{
    if (share > 0) {
        // The stretch factor alone would not make the widget report that it expands, and the
        // filler would go on claiming space.
        QSizePolicy policy = widget->sizePolicy();
        if (OrientationOf(*this) == Qt::Horizontal)
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
        else
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        widget->setSizePolicy(policy);
    }
    insertWidget(count() - 1, widget, share);
}

void PackedLayout::Append(QLayout* inner)
{
    insertLayout(count() - 1, inner);
}

Qt::Orientations PackedLayout::expandingDirections() const
{
    Qt::Orientations directions;
    // The filler is left out because it asks this very method, and including it would recurse
    // without end.
    for (int i = 0; i < count(); ++i)
        if (!dynamic_cast<Filler*>(itemAt(i)))
            directions |= itemAt(i)->expandingDirections();
    return directions;
}

QWidget* AsContainer(QWidget* widget)
{
    widget->setProperty(kIsContainer, true);
    return widget;
}

QWidget* Fill(QWidget* holder, const Element& content, const BuildContext& context, int margin)
{
    std::unique_ptr<QWidget> owned(holder);
    auto* layout = new PackedLayout(QBoxLayout::TopToBottom, holder);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->Append(content.Build(context), content.GetTraits().stretch);
    return AsContainer(owned.release());
}

// The result has one entry per element, null for an empty one, so positions still match the line.
// A caption is tied only to a control directly after it.
std::vector<QWidget*> BuildLine(const Elements& line, const BuildContext& context)
{
    std::vector<std::unique_ptr<QWidget>> built;
    for (size_t i = 0; i < line.size(); ++i) {
        built.emplace_back(line[i].IsEmpty() ? nullptr : line[i].Build(context));
        if (i > 0 && line[i - 1].IsCaption() && !line[i].IsCaption() && built[i])
            Tie(static_cast<QLabel&>(*built[i - 1]), *built[i], line[i].GetTraits());
    }
    std::vector<QWidget*> widgets;
    for (std::unique_ptr<QWidget>& widget : built)
        widgets.push_back(widget.release());
    return widgets;
}

QWidget* BuildScrolled(const Element& content, const BuildContext& context)
{
    QWidget* pane = Fill(new ScrollPane, content, context, 0);
    auto* area = new ScrolledContent;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(pane);
    // setWidget turns the background filling on, so it has to be switched off afterwards.
    pane->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return AsContainer(area);
}

} // namespace ui
