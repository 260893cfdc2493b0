#include "forms/controls/document_tabs.h"

#include "platform/ui/icons.h"
#include "platform/values/error.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

TtvDocumentTabs::TtvDocumentTabs(const QString& addCaption) : adding_(new QWidget)
{
    adding_->setObjectName("tabDodaj");
    addTab(adding_, Icon("list-add"), addCaption);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { Changed(index); });
}

QWidget& TtvDocumentTabs::AddPage(const QString& caption, bool closable)
{
    auto* host = new QWidget;
    const int index = insertTab(indexOf(adding_), host, caption);
    if (closable) {
        auto* close = new QToolButton;
        close->setAutoRaise(true);
        close->setIcon(Icon("window-close"));
        close->setToolTip("Usuń");
        close->setObjectName("btnZamknij");
        connect(close, &QToolButton::clicked, this,
                [this, host] { Guarded([&] { onCloseRequest(indexOf(host)); }); });
        tabBar()->setTabButton(index, QTabBar::RightSide, close);
    }
    return *host;
}

void TtvDocumentTabs::RemovePages()
{
    const QSignalBlocker quiet(this);
    while (count() > 1) {
        QWidget* page = widget(0) == adding_ ? widget(1) : widget(0);
        removeTab(indexOf(page));
        delete page;
    }
    previous_ = -1;
}

int TtvDocumentTabs::PageCount() const
{
    return count() - 1;
}

QWidget& TtvDocumentTabs::Page(int index) const
{
    return *widget(index);
}

int TtvDocumentTabs::ActivePage() const
{
    return currentWidget() == adding_ ? -1 : currentIndex();
}

void TtvDocumentTabs::SetActivePage(int index)
{
    if (index >= 0 && index < PageCount())
        setCurrentIndex(index);
}

void TtvDocumentTabs::SetAddVisible(bool visible)
{
    setTabVisible(indexOf(adding_), visible);
}

void TtvDocumentTabs::SetCaption(int index, const QString& caption)
{
    setTabText(index, caption);
}

void TtvDocumentTabs::Changed(int index)
{
    if (widget(index) != adding_) {
        previous_ = index;
        return;
    }
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(previous_ >= 0 && previous_ < PageCount() ? previous_ : -1);
    }
    Guarded([this] { onAddRequest(); });
}
