/*
 * Paints the strips around the table: the titles above, the row markers at the left and the footer
 * below. They read the columns from the view's model, and the titles and footer rely on the
 * alignment that the grid has filled in. Two results are kept between paintings: title widths,
 * until the font changes, and footer texts, until Invalidate, which the grid calls on each redraw.
 */
#include "platform/ui/grid/grid_edges.h"

#include "platform/ui/grid/cell_painter.h"
#include "platform/ui/grid/grid_model.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kPadding = CellPainter::kPadding;
constexpr int kSortMarkWidth = 12;
constexpr int kNarrowestColumn = 20;

QFont Weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

QStringList TitleLines(const GridColumn& column)
{
    // "Czy~NFZ" gives two lines, and an empty title gives one empty line.
    QStringList lines = column.title.split('~');
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

void DrawTriangle(QPainter& painter, const QPointF& centre, qreal degrees, const QColor& color)
{
    const QPolygonF down{{{-4, -2}, {4, -2}, {0, 3}}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Turned about its own origin before it is moved; the other order would swing it round the
    // corner of the widget. On screen 0 degrees points down, 180 up and 270 right.
    painter.drawPolygon(QTransform().rotate(degrees).map(down).translated(centre));
    painter.restore();
}

const SortKey* SortKeyOf(const Dataset* dataset, const GridColumn& column)
{
    if (!dataset || dataset->SortKeys().empty())
        return nullptr;
    // Only the leading key gets a mark, even when the rows are sorted by several.
    const SortKey& key = dataset->SortKeys().front();
    return key.field.compare(column.field, Qt::CaseInsensitive) == 0 ? &key : nullptr;
}

} // namespace

GridTitles::GridTitles(GridView& view) : QHeaderView(Qt::Horizontal, &view), view_(view)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setMinimumSectionSize(kNarrowestColumn);
}

int GridTitles::WidthOfTitle(int section) const
{
    // Laying out a title's text is what fitting the columns costs, and the columns are fitted again whenever the
    // rows' scroll bar comes or goes; a title's width changes only with the font.
    if (measuredFont_ != font()) {
        measuredFont_ = font();
        widths_.clear();
    }
    const GridColumn& column = view_.Model().Columns()[section];
    // Keyed by the text, not the section, so new or reordered columns need no clearing and equal
    // titles share an entry.
    if (const auto known = widths_.constFind(column.title); known != widths_.cend())
        return *known;
    // The same weight as paintSection draws with; measuring in the plain font would give too
    // little room.
    const QFontMetrics metrics(Weighted(font(), QFont::Medium));
    const int width = metrics.size(0, TitleLines(column).join('\n')).width() + 2 * kPadding + 1;
    widths_.insert(column.title, width);
    return width;
}

int GridTitles::GroupHeight() const
{
    const auto& columns = view_.Model().Columns();
    const auto grouped = [](const GridColumn& column) { return !column.group.isEmpty(); };
    return std::any_of(columns.begin(), columns.end(), grouped) ? theme::kRowHeight : 0;
}

QSize GridTitles::sizeHint() const
{
    // The tallest title sets the height for all. If any column has a group, a strip for it is
    // added above.
    qsizetype lines = 1;
    for (const GridColumn& column : view_.Model().Columns())
        lines = std::max(lines, TitleLines(column).size());
    return {length(), GroupHeight() + int(lines) * fontMetrics().height() + 2 * kPadding};
}

void GridTitles::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    const GridColumn& column = view_.Model().Columns()[section];
    QStyleOptionHeader ground;
    ground.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &ground, painter, this);

    QRect area = rect.adjusted(kPadding, 0, -kPadding, 0);
    if (!column.group.isEmpty()) {
        PaintGroup(*painter, rect, section);
        // The title keeps to the part below the group strip, while a column without a group has
        // the full height.
        area.setTop(rect.top() + GroupHeight());
    }
    const SortKey* sort = SortKeyOf(view_.Model().OpenDataset(), column);
    if (sort) {
        // The mark goes above a title that leaves it no room.
        const bool beside = rect.width() >= WidthOfTitle(section) + kSortMarkWidth;
        const QPointF centre =
            beside ? QPointF(area.right() - 3, area.center().y() + 1) : QPointF(area.center().x(), area.top() + 4);
        DrawTriangle(*painter, centre, sort->descending ? 180 : 0, theme::kSuccess);
        area.setRight(area.right() - (beside ? kSortMarkWidth : 0));
    }

    painter->setFont(Weighted(font(), QFont::Medium));
    painter->setPen(sort ? theme::kSuccess : theme::kMutedText);
    QStringList lines = TitleLines(column);
    // Each line is shortened alone, so one long line does not cost the others their ends.
    for (QString& line : lines)
        line = painter->fontMetrics().elidedText(line, Qt::ElideRight, area.width());
    painter->drawText(area, *column.alignment | Qt::AlignVCenter, lines.join('\n'));
}

/// Each column paints its own share of the title that spans its group.
void GridTitles::PaintGroup(QPainter& painter, const QRect& rect, int section) const
{
    const auto& columns = view_.Model().Columns();
    const QString& group = columns[section].group;
    QRect span(rect.topLeft(), QSize(rect.width(), GroupHeight()));
    // The span grows over neighbours of the same group. In a group of widths 50, 70 and 40 the
    // middle column gets a span of 160 starting 50 to its left, and the clip below lets only its
    // own 70 through. As all three centre the text in the same span, their pieces join.
    for (int left = section - 1; left >= 0 && columns[left].group == group; --left)
        span.setLeft(span.left() - sectionSize(left));
    for (int right = section + 1; right < count() && columns[right].group == group; ++right)
        span.setRight(span.right() + sectionSize(right));

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(span, theme::kLine);
    // One pixel short at the right and bottom, so the line colour beneath shows as a border.
    painter.fillRect(span.adjusted(0, 0, -1, -1), theme::kSurfaceAlt);
    painter.setFont(Weighted(font(), QFont::Medium));
    painter.setPen(theme::kText);
    painter.drawText(span, Qt::AlignCenter, painter.fontMetrics().elidedText(group, Qt::ElideRight, span.width()));
    painter.restore();
}

RowMarker::RowMarker(GridView& view) : QHeaderView(Qt::Vertical, &view), view_(view)
{
    // No row can be lower than a plain one, though wrapped text may make it higher. The fixed mode
    // stops dragging by the user but not resizing by code.
    setMinimumSectionSize(theme::kRowHeight);
    setDefaultSectionSize(theme::kRowHeight);
    setSectionResizeMode(QHeaderView::Fixed);
}

void RowMarker::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    painter->fillRect(rect, theme::kLine);
    painter->fillRect(rect.adjusted(0, 0, -1, 0), theme::kSurfaceAlt);
    // Without a current cell the row is -1, which matches no section.
    if (section == view_.currentIndex().row())
        DrawTriangle(*painter, QRectF(rect).center(), 270, theme::kAccent);
}

GridFooter::GridFooter(GridView& view) : view_(view)
{
    setFixedHeight(theme::kControlHeight);
    // Scrolling and resizing move the cells but not the values, so the texts are kept and only
    // painted again.
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    connect(view.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
}

void GridFooter::Invalidate()
{
    // An empty list means "read again at the next painting", so several calls in a row cost one
    // reading.
    texts_.clear();
    update();
}

void GridFooter::ReadTexts()
{
    for (const GridColumn& column : view_.Model().Columns()) {
        // A failing column contributes its error as text, so the list keeps one entry for each
        // column and the positions still match. It also keeps the exception from escaping the
        // paint event.
        try {
            texts_ << view_.Model().FooterText(column);
        } catch (const std::exception& error) {
            texts_ << ErrorText(error);
        }
    }
}

void GridFooter::paintEvent(QPaintEvent*)
{
    if (texts_.isEmpty())
        ReadTexts();
    QPainter painter(this);
    painter.fillRect(rect(), theme::kBorder);
    painter.fillRect(rect().adjusted(0, 1, 0, 0), theme::kHover);
    painter.setFont(Weighted(font(), QFont::Bold));
    const int left = view_.viewport()->x();
    // Column positions count from the viewport, which starts right of the row markers. With `left`
    // at 20, a column scrolled to -30 starts at -10, and the clip hides what falls before 20.
    painter.setClipRect(rect().adjusted(left, 0, 0, 0));
    // The texts may have been read for another set of columns, so the shorter count bounds both
    // lookups.
    for (int column = 0; column < std::min<int>(texts_.size(), view_.Model().columnCount()); ++column) {
        const QRect cell(left + view_.columnViewportPosition(column), 1, view_.columnWidth(column), height() - 1);
        // A sum may be wider than any of its terms, and must not lose digits.
        painter.drawText(cell.adjusted(kPadding, 0, -kPadding, 0),
                         *view_.Model().Columns()[column].alignment | Qt::AlignVCenter | Qt::TextDontClip,
                         texts_[column]);
    }
}
