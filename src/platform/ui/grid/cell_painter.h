// Draws the cells of a data grid, measures them and gives their hints.
#pragma once

#include <QAbstractItemDelegate>
#include <QFont>
#include <QHash>
#include <QStaticText>

#include <vector>

class GridView;

class CellPainter : public QAbstractItemDelegate {
public:
    /// Between a cell's side and its text.
    static constexpr int kPadding = 6;

    explicit CellPainter(GridView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    /// The width that each column needs over the first `rows` rows to show its whole one-line texts, each row read
    /// once and each distinct text shaped once; none for wrapped, rich and ticked columns.
    std::vector<int> ContentWidths(const QFont& font, int rows) const;

    /// The target of the link under a point of the viewport, if there is one.
    QString LinkAt(const QPoint& point) const;

    /// A one-line text cut to the width of its cell and laid out, kept between paints.
    const QStaticText& Shown(const QString& text, const QFont& font, int width) const;

private:
    /// The width of a one-line text in the grid's font made bold, italic or struck out as `font` is, shaped once.
    qreal Advance(const QString& text, const QFont& font) const;
    /// Forgets what was laid out and measured in another font than `font`'s plain one, or too much of it.
    void KeepFor(const QFont& font) const;

    GridView& view_;
    // A grid paints the same cells over and over (every dialog over it, every move of the cursor), and laying out
    // their texts again was most of the cost of painting it. The columns are fitted to the same texts at each notice
    // of an opening dataset, and its first screen paints them: each is shaped once for all of that.
    mutable QHash<QString, QStaticText> shown_;
    mutable QHash<QString, qreal> advances_;
    mutable QFont shownFont_;
};
