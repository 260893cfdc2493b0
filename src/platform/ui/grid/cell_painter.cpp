#include "platform/ui/grid/cell_painter.h"

#include "platform/ui/grid/grid_model.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/icons.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

namespace {

constexpr int kIconSize = 16;
constexpr int kTextMargin = 4;

/// Everything that one cell shows.
struct Cell {
    const GridColumn& column;
    QString text;
    QString icon;
    CellStyle style;
    std::optional<bool> ticked;
    bool editable = false;
    bool selected = false;
};

void Overlay(CellStyle& style, const CellStyle& over)
{
    if (over.text.isValid())
        style.text = over.text;
    if (over.background.isValid())
        style.background = over.background;
    if (over.highlight.isValid())
        style.highlight = over.highlight;
    style.bold |= over.bold;
    style.italic |= over.italic;
    style.strikeOut |= over.strikeOut;
}

Cell ReadCell(const GridView& view, const QModelIndex& index)
{
    const GridModel& model = view.Model();
    Cell cell{model.Columns()[index.column()]};
    const auto row = model.Row(index.row());
    if (!row)
        return cell;
    try {
        if (cell.column.tick)
            cell.ticked = model.IsTicked(*row, cell.column);
        else
            cell.text = model.Text(*row, cell.column);
        if (cell.column.icon)
            cell.icon = cell.column.icon(*row);
        if (const RowStyle& rowStyle = view.Grid().Options().rowStyle)
            cell.style = rowStyle(*row);
        if (cell.column.style)
            Overlay(cell.style, cell.column.style(*row));
        cell.editable = view.CanEdit(*row, cell.column);
        cell.selected = view.Grid().IsSelected(row->GetBookmark());
    } catch (const std::exception& error) {
        // A message box would have the cell painted, and fail, again.
        cell.text = ErrorText(error);
        cell.style = {.text = theme::kDanger};
        cell.ticked.reset();
    }
    return cell;
}

/// What laying out a text depends on beside the grid's font.
QString StyleKey(const QFont& font)
{
    const QChar flags[] = {QChar(font.bold() ? 'b' : '-'), QChar(font.italic() ? 'i' : '-'),
                           QChar(font.strikeOut() ? 's' : '-')};
    return QString(flags, std::size(flags));
}

QFont FontOf(const Cell& cell, QFont font)
{
    font.setBold(cell.style.bold);
    font.setItalic(cell.style.italic);
    font.setStrikeOut(cell.style.strikeOut);
    return font;
}

QRect TextArea(const Cell& cell, const QRect& rect)
{
    const int iconRoom = cell.icon.isEmpty() ? 0 : kIconSize + kTextMargin;
    return rect.adjusted(CellPainter::kPadding + iconRoom, kTextMargin, -CellPainter::kPadding, -kTextMargin);
}

/// Sets a wrapped cell's text, and returns where in `area` it starts.
QPoint LayOut(QTextDocument& document, const Cell& cell, const QFont& font, const QRect& area)
{
    QTextOption option(*cell.column.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDefaultFont(FontOf(cell, font));
    document.setDocumentMargin(0);
    document.setTextWidth(area.width());
    if (cell.column.rich)
        document.setHtml(MarkupToHtml(cell.text));
    else
        document.setPlainText(cell.text.trimmed());
    return area.topLeft() + QPoint(0, std::max(0, (area.height() - int(document.size().height())) / 2));
}

QColor Blend(const QColor& first, const QColor& second)
{
    return {(first.red() + second.red()) / 2, (first.green() + second.green()) / 2, (first.blue() + second.blue()) / 2};
}

QColor Ground(const Cell& cell, bool highlighted, int row)
{
    const QColor& own = cell.style.background;
    if (highlighted && cell.style.highlight.isValid())
        return cell.style.highlight;
    if (highlighted)
        return own.isValid() ? Blend(own, theme::kAccentSoft) : theme::kAccentSoft;
    if (own.isValid())
        return own;
    if (cell.editable && !cell.ticked)
        return theme::kEditableCell;
    return row % 2 ? theme::kSurfaceAlt : theme::kSurface;
}

void DrawTick(QPainter& painter, const QStyleOptionViewItem& option, const Cell& cell)
{
    if (!*cell.ticked && !cell.column.editable)
        return; // A column that only informs is easier to scan without empty boxes.
    QStyleOption box;
    box.rect = option.rect;
    box.state = *cell.ticked ? QStyle::State_On : QStyle::State_Off;
    box.state.setFlag(QStyle::State_Enabled, cell.editable);
    option.widget->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, &painter, option.widget);
}

void DrawText(QPainter& painter, const QStyleOptionViewItem& option, const Cell& cell, const CellPainter& cells,
              bool highlighted)
{
    const QColor ink = highlighted && cell.style.highlight.isValid() ? option.palette.highlightedText().color()
                       : cell.style.text.isValid()                   ? cell.style.text
                                                                     : option.palette.text().color();
    const QRect area = TextArea(cell, option.rect);
    if (!cell.column.wrapped) {
        if (cell.text.isEmpty())
            return;
        const QFont font = FontOf(cell, option.font);
        const QStaticText& shown = cells.Shown(cell.text, font, area.width());
        const QSizeF size = shown.size();
        const Qt::Alignment alignment = *cell.column.alignment;
        QPointF at(area.left(), area.top() + (area.height() - size.height()) / 2);
        if (alignment & Qt::AlignRight)
            at.rx() += area.width() - size.width();
        else if (alignment & Qt::AlignHCenter)
            at.rx() += (area.width() - size.width()) / 2;
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawStaticText(at, shown);
        return;
    }
    QTextDocument document;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, ink);
    painter.setClipRect(option.rect, Qt::IntersectClip);
    painter.translate(LayOut(document, cell, option.font, area));
    document.documentLayout()->draw(&painter, context);
}

} // namespace

CellPainter::CellPainter(GridView& view) : QAbstractItemDelegate(&view), view_(view) {}

void CellPainter::KeepFor(const QFont& font) const
{
    constexpr int kMostKept = 4000;
    QFont plain = font;
    plain.setBold(false);
    plain.setItalic(false);
    plain.setStrikeOut(false);
    if (plain != shownFont_) {
        shown_.clear();
        advances_.clear();
        shownFont_ = plain;
    }
    if (shown_.size() >= kMostKept)
        shown_.clear();
    if (advances_.size() >= kMostKept)
        advances_.clear();
}

qreal CellPainter::Advance(const QString& text, const QFont& font) const
{
    KeepFor(font);
    const QString key = StyleKey(font) + text;
    auto found = advances_.find(key);
    if (found == advances_.end())
        found = advances_.insert(key, QFontMetricsF(font).horizontalAdvance(text));
    return *found;
}

const QStaticText& CellPainter::Shown(const QString& text, const QFont& font, int width) const
{
    KeepFor(font);
    const QString key = QString::number(width) + StyleKey(font) + text;
    auto found = shown_.find(key);
    if (found == shown_.end()) {
        const QString line = text.simplified();
        // A text that fits is shown whole, as eliding would leave it; its width is mostly known from fitting the
        // columns, where eliding would shape it once more. A text with variants of its length is left to eliding.
        const bool fits = !line.contains(QChar(0x9c)) && Advance(line, font) <= width;
        QStaticText laidOut(fits ? line : QFontMetrics(font).elidedText(line, Qt::ElideRight, width));
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        found = shown_.insert(key, laidOut);
    }
    return *found;
}

void CellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Cell cell = ReadCell(view_, index);
    const DataGrid& grid = view_.Grid();
    const QRect& rect = option.rect;
    const bool current = index.row() == view_.currentIndex().row();
    const bool highlighted = cell.selected || (current && grid.SelectedRows().empty());

    painter->save();
    painter->fillRect(rect, Ground(cell, highlighted, index.row()));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), theme::kHover);
    if (current && (grid.IsMultiSelect() || view_.hasFocus())) {
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), theme::kAccent);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), theme::kAccent);
    }
    if (index == view_.currentIndex() && view_.hasFocus() && view_.SelectsCells()) {
        painter->setPen(QPen(theme::kAccent, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
    if (!cell.icon.isEmpty())
        Icon(cell.icon).paint(painter, QRect(rect.left() + kPadding, rect.top(), kIconSize, rect.height()));
    if (cell.ticked)
        DrawTick(*painter, option, cell);
    else
        DrawText(*painter, option, cell, *this, highlighted);
    painter->restore();
}

QSize CellPainter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Cell cell = ReadCell(view_, index);
    const QRect rect(0, 0, view_.columnWidth(index.column()), theme::kRowHeight);
    if (!cell.column.wrapped)
        return rect.size();
    QTextDocument document;
    LayOut(document, cell, option.font, TextArea(cell, rect));
    return {rect.width(), std::max(rect.height(), int(document.size().height()) + 2 * kTextMargin)};
}

std::vector<int> CellPainter::ContentWidths(const QFont& font, int rows) const
{
    const GridModel& model = view_.Model();
    const auto& columns = model.Columns();
    std::vector<int> widths(columns.size());
    QFont bold(font);
    bold.setBold(true);
    for (int index = 0; index < rows; ++index) {
        const auto row = model.Row(index);
        if (!row)
            continue;
        try {
            const RowStyle& rowStyle = view_.Grid().Options().rowStyle;
            const CellStyle style = rowStyle ? rowStyle(*row) : CellStyle{};
            for (int column = 0; column < std::ssize(columns); ++column) {
                const GridColumn& each = columns[column];
                if (each.wrapped || each.rich || each.tick)
                    continue;
                Cell cell{each};
                cell.text = model.Text(*row, each);
                if (each.icon)
                    cell.icon = each.icon(*row);
                if (cell.text.isEmpty() && cell.icon.isEmpty())
                    continue;
                cell.style = style;
                if (each.style)
                    Overlay(cell.style, each.style(*row));
                // Italics and strokes change a text's width too little to count.
                const int advance = qRound(Advance(cell.text, cell.style.bold ? bold : font));
                const QRect area = TextArea(cell, QRect(0, 0, 0, theme::kRowHeight));
                widths[column] = std::max(widths[column], advance - area.width() + 1);
            }
        } catch (const std::exception&) {
            // A row whose cells cannot be read shows its error when painted; it sets no width.
        }
    }
    return widths;
}

bool CellPainter::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index)
{
    const auto row = view_.Model().Row(index.row());
    if (event->type() != QEvent::ToolTip || !row)
        return false;
    const Cell cell = ReadCell(view_, index);
    const bool cut = cell.column.wrapped ? sizeHint(option, index).height() > option.rect.height()
                                         : QFontMetrics(FontOf(cell, option.font)).horizontalAdvance(cell.text) >
                                               TextArea(cell, option.rect).width();
    QString hint;
    if (cell.column.hint)
        Guarded([&] { hint = cell.column.hint(*row); });
    else if (cut)
        hint = cell.column.rich ? cell.text : EscapeMarkup(cell.text);
    QToolTip::showText(event->globalPos(), MarkupToHtml(hint), view->viewport(), option.rect);
    return true;
}

QString CellPainter::LinkAt(const QPoint& point) const
{
    const QModelIndex index = view_.indexAt(point);
    if (!index.isValid() || !view_.Model().Columns()[index.column()].rich)
        return {};
    const Cell cell = ReadCell(view_, index);
    QTextDocument document;
    const QPoint origin = LayOut(document, cell, view_.font(), TextArea(cell, view_.visualRect(index)));
    return document.documentLayout()->anchorAt(point - origin);
}
