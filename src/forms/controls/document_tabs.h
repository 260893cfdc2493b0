// Tabs of documents that code adds and removes, each of which may have a close button, and a button beside them that
// asks for a new document: the referrals of a visit.
#pragma once

#include "platform/values/event.h"

#include <QTabWidget>

class QToolButton;

class TtvDocumentTabs : public QTabWidget {
public:
    explicit TtvDocumentTabs(const QString& addCaption = "Dodaj");

    /// A page at the end; the host is for a form embedded into it.
    QWidget& AddPage(const QString& caption, bool closable);
    void RemovePages();
    int PageCount() const { return count(); }
    QWidget& Page(int index) const { return *widget(index); }
    /// -1 when there is none.
    int ActivePage() const { return currentIndex(); }
    void SetActivePage(int index);
    void SetAddVisible(bool visible);

    /// The close button of a page; the page stays until the handler removes it.
    Event<void(int)> onCloseRequest;
    /// The adding button.
    Event<void()> onAddRequest;

private:
    QToolButton* adding_;
};
