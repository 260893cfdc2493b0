/*
 * Adds tabs that each hold an empty host widget, and turns clicks on their close buttons and on
 * the corner button into events. The tabs change only when code calls in: a close request removes
 * nothing by itself.
 */
#include "forms/controls/document_tabs.h"

#include "platform/ui/icons.h"
#include "platform/values/error.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

TtvDocumentTabs::TtvDocumentTabs(const QString& addCaption) : adding_(new QToolButton(this))
{
    adding_->setObjectName("tabDodaj");
    adding_->setText(addCaption);
    adding_->setIcon(Icon("list-add"));
    adding_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    adding_->setAutoRaise(true);
    setCornerWidget(adding_, Qt::TopRightCorner);
    connect(adding_, &QToolButton::clicked, this, [this] { Guarded([this] { onAddRequest(); }); });
}

QWidget& TtvDocumentTabs::AddPage(const QString& caption, bool closable)
{
    auto* host = new QWidget;
    const int index = addTab(host, caption);
    if (closable) {
        auto* close = new QToolButton;
        close->setAutoRaise(true);
        close->setIcon(Icon("window-close"));
        close->setToolTip("Usuń");
        close->setObjectName("btnZamknij");
        // Captures the host, not the index, which shifts when an earlier page goes; indexOf finds
        // the present one.
        connect(close, &QToolButton::clicked, this,
                [this, host] { Guarded([&] { onCloseRequest(indexOf(host)); }); });
        tabBar()->setTabButton(index, QTabBar::RightSide, close);
    }
    return *host;
}

void TtvDocumentTabs::RemovePages()
{
    // The current page changes with each removal, and nobody should hear of these steps. removeTab
    // leaves the page alive, hence the delete.
    const QSignalBlocker quiet(this);
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
}

void TtvDocumentTabs::SetActivePage(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TtvDocumentTabs::SetAddVisible(bool visible)
{
    adding_->setVisible(visible);
}
