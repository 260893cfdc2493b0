// What surrounds the cells of a data grid: the titles, the strip that marks the current row, and the footer.
#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>

class GridView;

/// Titles of several lines, group titles above them, and the mark of the sorted column.
class GridTitles : public QHeaderView {
public:
    explicit GridTitles(GridView& view);

    /// The width in pixels at which the title is not cut.
    int WidthOfTitle(int section) const;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    int GroupHeight() const;
    void PaintGroup(QPainter& painter, const QRect& rect, int section) const;

    GridView& view_;
    /// The widths of the titles measured in `measuredFont_`.
    mutable QHash<QString, int> widths_;
    mutable QFont measuredFont_;
};

class RowMarker : public QHeaderView {
public:
    static constexpr int kWidth = 22;

    explicit RowMarker(GridView& view);
    QSize sizeHint() const override { return {kWidth, kWidth}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    GridView& view_;
};

class GridFooter : public QWidget {
public:
    explicit GridFooter(GridView& view);

    /// The texts are worked out again when next painted.
    void Invalidate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ReadTexts();

    GridView& view_;
    QStringList texts_;
};
