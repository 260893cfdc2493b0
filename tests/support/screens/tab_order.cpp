/*
 * Walks a form with the Tab key and checks after each press where the focus is. ExpectTabWalk sets
 * the starting point, IsAt compares the window's focus widget with the stop's name, and Described
 * puts the widget actually reached into the failure message.
 */
#include "support/screens/tab_order.h"

#include "platform/values/error.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTabBar>

namespace {

QString Described(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString("the button \"%1\"").arg(button->text());
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
}

bool IsAt(FormDriver& form, const QString& stop)
{
    const QWidget* focused = form.Widget().window()->focusWidget();
    if (stop == "[tabs]")
        return qobject_cast<const QTabBar*>(focused);
    if (stop == "[grid]")
        return qobject_cast<const QAbstractItemView*>(focused);
    // The name is tried as a control's first. Only when that throws is it compared with the start
    // of the focused button's text, without its "&": "Zapisz" matches "&Zapisz zmiany".
    try {
        return form.HasFocus(stop);
    } catch (const Error&) {
        const auto* button = qobject_cast<const QAbstractButton*>(focused);
        return button && button->text().remove('&').startsWith(stop);
    }
}

} // namespace

void ExpectTabWalk(FormDriver& form, const QString& from, const QStringList& stops)
{
    if (from == "[tabs]") {
        QTabBar* bar = nullptr;
        for (QTabBar* each : form.Widget().findChildren<QTabBar*>())
            if (each->isVisible())
                bar = each;
        ASSERT_TRUE(bar) << "no tab bar in sight";
        bar->setFocus(Qt::TabFocusReason);
        Settle();
    } else {
        form.Focus(from);
    }
    QString previous = from;
    for (const QString& stop : stops) {
        form.Press("Tab");
        EXPECT_TRUE(IsAt(form, stop)) << previous.toStdString() << " -> " << stop.toStdString() << ", but the focus is on "
                                      << Described(form.Widget().window()->focusWidget()).toStdString();
        // Moves on after a miss too, so one control out of place can fail several stops.
        previous = stop;
    }
}
