// The tabs of the main window's top band: the start page, then each running task.
#pragma once

#include "platform/values/event.h"

#include <QTabBar>

class TaskTabs : public QTabBar {
public:
    TaskTabs();

    /// Tasks are counted from 0; -1 is the start page.
    void ShowTasks(const QStringList& captions, int current);

    Event<void(int task)> onChoose;
    Event<void(int task)> onClose;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override { update(); }
    void wheelEvent(QWheelEvent*) override {}

private:
    QRect CloseMark(int index) const;
    void PaintTab(QPainter& painter, int index) const;
};
