/*
 * Wraps a widget in a frameless scroll area that turns the wheel sideways while Ctrl is held.
 */
#include "platform/ui/scroll_helper.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class ScrollBox : public QScrollArea {
protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const int delta = event->angleDelta().y();
        if (!event->modifiers().testFlag(Qt::ControlModifier) || delta == 0)
            return QScrollArea::wheelEvent(event);
        QScrollBar* bar = horizontalScrollBar();
        // Turning the wheel up moves left. With 3 wheel lines and a single step of 20, one event
        // moves 60 pixels.
        bar->setValue(bar->value() + (delta > 0 ? -1 : 1) * QApplication::wheelScrollLines() * bar->singleStep());
        event->accept();
    }
};

} // namespace

QScrollArea* TScrollHelper::WrapInScrollBox(QWidget* content)
{
    auto* box = new ScrollBox;
    box->setFrameShape(QFrame::NoFrame);
    box->setFocusPolicy(Qt::NoFocus);
    box->setWidgetResizable(true);
    // setWidget switches the content's autoFillBackground on, so switching it off has to come
    // after.
    box->setWidget(content);
    // The ground of whatever holds the box shows through.
    content->setAutoFillBackground(false);
    box->viewport()->setAutoFillBackground(false);
    return box;
}
