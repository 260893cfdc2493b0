// A task on the start page: a large tile for the daily work, a line of a card for the rest.
#pragma once

#include "shell/activity.h"

#include <QAbstractButton>

class TaskButton : public QAbstractButton {
public:
    explicit TaskButton(const StartEntry& entry);

    QSize sizeHint() const override;

    /// An arrow key, as a step along the axes.
    Event<void(QPoint direction)> onArrow;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintTile(QPainter& painter) const;
    void PaintLine(QPainter& painter) const;

    bool isTile_;
    QString hint_;
};

/// A white icon on a rounded square of the accent colour, or the other way round when `soft`.
void PaintBadge(QPainter& painter, const QRect& square, const QIcon& icon, bool soft);
