// Draws the cells of a data grid, measures them and gives their hints.
#pragma once

#include <QAbstractItemDelegate>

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

    /// The target of the link under a point of the viewport, if there is one.
    QString LinkAt(const QPoint& point) const;

private:
    GridView& view_;
};
