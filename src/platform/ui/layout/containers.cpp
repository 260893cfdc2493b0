#include "platform/ui/layout/parts.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>

#include <algorithm>
#include <tuple>

namespace ui {
namespace {

Element::Factory Box(QBoxLayout::Direction direction, Elements items)
{
    return [direction, items = std::move(items)](const BuildContext& context) {
        const std::vector<QWidget*> widgets = BuildLine(items, context);
        auto* box = new QWidget;
        auto* layout = new PackedLayout(direction, box);
        for (size_t i = 0; i < items.size(); ++i)
            if (widgets[i])
                layout->Append(widgets[i], items[i].GetTraits().stretch);
        return AsContainer(box);
    };
}

bool IsTall(const QWidget& widget)
{
    return widget.sizeHint().height() > theme::kControlHeight * 3 / 2 &&
           widget.maximumHeight() > theme::kControlHeight * 3 / 2;
}

void PlaceCaption(QGridLayout& grid, QLabel& caption, int row, int column)
{
    const bool atTop = caption.buddy() && IsTall(*caption.buddy());
    if (atTop)
        caption.setMinimumHeight(theme::kControlHeight);
    if (column > 0)
        caption.setIndent(theme::kSpacing);
    grid.addWidget(&caption, row, column, atTop ? Qt::AlignTop : Qt::Alignment());
}

bool IsControlCell(const Elements& cells, int column)
{
    return !cells[column].IsCaption() || column == static_cast<int>(cells.size()) - 1;
}

/// Whether a column of the grid can take spare width: QGridLayout gives it none when its controls are all of a fixed
/// width, and then hands it to the captions instead.
bool CanGrow(const std::vector<const QWidget*>& controls)
{
    bool bounded = false;
    for (const QWidget* widget : controls) {
        if (widget->sizePolicy().expandingDirections() & Qt::Horizontal)
            return true;
        bounded = bounded || !(widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag) ||
                  widget->maximumWidth() < QWIDGETSIZE_MAX;
    }
    return !bounded;
}

void PlaceLine(QGridLayout& grid, const Elements& cells, const std::vector<QWidget*>& widgets, int row, int columns)
{
    const int last = static_cast<int>(cells.size()) - 1;
    for (int column = 0; column <= last; ++column) {
        QWidget* widget = widgets[column];
        if (!widget)
            continue;
        if (!IsControlCell(cells, column)) {
            PlaceCaption(grid, static_cast<QLabel&>(*widget), row, column);
            continue;
        }
        const int span = column == last ? columns - column : 1;
        // A field of a fixed width keeps to the left of its cell, so that the room it leaves goes to the end of the
        // line and never between a caption and its field.
        const bool rigid = !(widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag) ||
                           widget->maximumWidth() < QWIDGETSIZE_MAX;
        grid.addWidget(widget, row, column, 1, span,
                       qobject_cast<QPushButton*>(widget) || rigid ? Qt::AlignLeft : Qt::Alignment());
        if (span == 1 && widget->sizePolicy().expandingDirections() & Qt::Horizontal)
            grid.setColumnStretch(column, 1);
        if (IsTall(*widget))
            grid.setRowStretch(row, cells[column].GetTraits().stretch);
    }
}

QWidget* BuildForm(const std::vector<FormLine>& lines, const BuildContext& context)
{
    int columns = 1;
    for (const FormLine& line : lines)
        columns = std::max(columns, static_cast<int>(line.cells.size()));

    // The form owns each line as soon as it is built, so that a line that fails takes the earlier ones along.
    auto form = std::make_unique<QWidget>();
    std::vector<std::vector<QWidget*>> built;
    // What lies alone in each column of the grid, for the spare width.
    std::vector<std::vector<const QWidget*>> alone(columns);
    std::vector<bool> stretched(columns, false);
    stretched[columns - 1] = true;
    for (const FormLine& line : lines) {
        built.push_back(BuildLine(line.cells, context));
        for (QWidget* widget : built.back())
            if (widget)
                widget->setParent(form.get());
        const int last = static_cast<int>(line.cells.size()) - 1;
        for (int column = 0; column <= last; ++column) {
            const QWidget* widget = built.back()[column];
            if (!widget || (column == last && last < columns - 1))
                continue;
            alone[column].push_back(widget);
            if (IsControlCell(line.cells, column) && widget->sizePolicy().expandingDirections() & Qt::Horizontal)
                stretched[column] = true;
        }
    }
    bool grows = false;
    for (int column = 0; column < columns; ++column)
        grows = grows || (stretched[column] && CanGrow(alone[column]));
    // When no column of controls can take the spare width, an empty column at the right takes it, so that the
    // captions keep to their controls and controls of a fixed width stay where their line begins.
    const int gridColumns = grows ? columns : columns + 1;

    auto* grid = new QGridLayout;
    (new PackedLayout(QBoxLayout::TopToBottom, form.get()))->Append(grid);
    grid->setSpacing(theme::kSpacing);
    grid->setColumnStretch(gridColumns - 1, 1);
    for (size_t row = 0; row < lines.size(); ++row)
        PlaceLine(*grid, lines[row].cells, built[row], static_cast<int>(row), gridColumns);
    return AsContainer(form.release());
}

Element CaptionsAbove(const FormLine& line)
{
    Elements pairs;
    for (size_t i = 0; i < line.cells.size(); ++i) {
        if (!line.cells[i].IsCaption() || i + 1 == line.cells.size()) {
            pairs.push_back(line.cells[i]);
            continue;
        }
        pairs.push_back(Column{line.cells[i], line.cells[i + 1]}.With(
            [](QWidget& pair) { pair.layout()->setSpacing(theme::kSpacing / 3); }));
        ++i;
    }
    return pairs.size() == 1 ? pairs.front() : Row(std::move(pairs));
}

Element::Factory Stacked(const std::vector<FormLine>& lines)
{
    Elements rows;
    for (const FormLine& line : lines)
        rows.push_back(CaptionsAbove(line));
    return Box(QBoxLayout::TopToBottom, std::move(rows));
}

QGroupBox* BuildGroup(const QString& title, const Element& content, const BuildContext& context)
{
    auto* group = new QGroupBox(title);
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Fill(group, content, context, theme::kMargin);
    return group;
}

QWidget* BuildSplit(const Elements& panes, const BuildContext& context)
{
    constexpr int kLargeShare = 10'000;
    auto splitter = std::make_unique<QSplitter>();
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(theme::kSpacing);
    QList<int> sizes;
    for (const Element& pane : panes) {
        if (pane.IsEmpty())
            continue;
        const int share = std::max(1, pane.GetTraits().stretch);
        QWidget* widget = pane.Build(context);
        splitter->addWidget(widget);
        widget->raise(); // a splitter lowers each new pane, which would reverse the order of its children
        sizes.append(share * kLargeShare);
    }
    splitter->setSizes(sizes);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return AsContainer(splitter.release());
}

class Host : public QWidget {
public:
    Host(Window* window, Event<void(QWidget&)> fill) : window_(window), fill_(std::move(fill))
    {
        (new QVBoxLayout(this))->setContentsMargins({});
        setProperty(kIsHost, true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // Posted, so that it follows the initial operation of the outer form and finds its data open.
        if (fill_ && window_)
            window_->Post(this, [host = QPointer(this), window = window_] {
                if (!host || !host->isVisible())
                    return;
                std::exchange(host->fill_, {})(*host);
                // The window may have put its focus on what stood first before this part was there, as a page's
                // buttons before the page's fields: unless the user has moved it, it goes to the first field now.
                if (window->HasChosenFocus())
                    window->FocusFirstControl();
            });
    }

private:
    Window* window_;
    Event<void(QWidget&)> fill_;
};

} // namespace

Row::Row(std::initializer_list<Element> items) : Row(Elements(items)) {}
Row::Row(Elements items) : Word(Box(QBoxLayout::LeftToRight, std::move(items))) {}

Column::Column(std::initializer_list<Element> items) : Column(Elements(items)) {}
Column::Column(Elements items) : Word(Box(QBoxLayout::TopToBottom, std::move(items))) {}

FormLine::FormLine(std::initializer_list<Element> lineCells) : cells(lineCells) {}
FormLine::FormLine(const Element& whole) : cells(1, whole) {}

Form::Form(std::initializer_list<FormLine> lines) : Form(std::vector(lines)) {}
Form::Form(std::vector<FormLine> lines)
    : Word([lines = std::move(lines)](const BuildContext& context) { return BuildForm(lines, context); })
{
}

Form& Form::ByColumns()
{
    return With([](QWidget& form) {
        auto* grid = form.layout()->findChild<QGridLayout*>(QString(), Qt::FindDirectChildrenOnly);
        struct Stop {
            int pair, row, column;
            QWidget* widget;
        };
        std::vector<Stop> stops;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (QWidget* widget = grid->itemAt(i)->widget(); widget && !qobject_cast<QLabel*>(widget))
                stops.push_back({column / 2, row, column, widget});
        }
        std::ranges::sort(stops, {}, [](const Stop& stop) { return std::tuple(stop.pair, stop.row, stop.column); });
        // Each control goes with the widgets inside it, in their own order.
        std::vector<QWidget*> chain;
        for (const Stop& stop : stops) {
            if (stop.widget->focusPolicy() != Qt::NoFocus)
                chain.push_back(stop.widget);
            for (QWidget* inner : TabStops(*stop.widget))
                chain.push_back(inner);
        }
        for (size_t i = 1; i < chain.size(); ++i)
            PutAfter(*chain[i - 1], *chain[i]);
    });
}

Fields::Fields(std::initializer_list<FormLine> lines) : Word(Stacked(lines)) {}

Group::Group(const QString& title, const Element& content)
    : Word([=](const BuildContext& context) { return BuildGroup(title, content, context); })
{
}

Group::Group(LiveText title, const Element& content)
    : Word([=](const BuildContext& context) {
          QGroupBox* group = BuildGroup({}, content, context);
          Follow(context.window, *group, title, [group](const QString& text) { group->setTitle(text); });
          return group;
      })
{
}

Split::Split(std::initializer_list<Element> panes)
    : Word([panes = Elements(panes)](const BuildContext& context) { return BuildSplit(panes, context); })
{
}

Split& Split::Vertical()
{
    return With([](QSplitter& splitter) { splitter.setOrientation(Qt::Vertical); });
}

Scroll::Scroll(const Element& content)
    : Word([content](const BuildContext& context) { return BuildScrolled(content, context); })
{
}

Embedded::Embedded(Event<void(QWidget&)> fill)
    : Word([fill](const BuildContext& context) { return AsContainer(new Host(context.window, fill)); })
{
}

Spacer::Spacer() : Word([](const BuildContext&) { return new QWidget; })
{
    Stretch();
}

Divider::Divider()
    : Word([](const BuildContext&) {
          auto* line = new QWidget;
          line->setFixedHeight(1);
          line->setAutoFillBackground(true);
          line->setPalette(QPalette(theme::kLine, theme::kLine));
          return line;
      })
{
}

} // namespace ui
