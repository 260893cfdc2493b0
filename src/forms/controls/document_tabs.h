// Tabs of documents that code adds and removes, each of which may have a close button, and a last tab that asks for
// a new document: the referrals of a visit.
#pragma once

#include "platform/values/event.h"

#include <QTabWidget>

class TtvDocumentTabs : public QTabWidget {
public:
    explicit TtvDocumentTabs(const QString& addCaption = "Dodaj");

    /// A page before the adding tab; the host is for a form embedded into it.
    QWidget& AddPage(const QString& caption, bool closable);
    /// All pages but the adding tab.
    void RemovePages();
    int PageCount() const;
    QWidget& Page(int index) const;
    /// -1 when the adding tab or nothing is in front.
    int ActivePage() const;
    void SetActivePage(int index);
    void SetAddVisible(bool visible);
    void SetCaption(int index, const QString& caption);

    /// The close button of a page; the page stays until the handler removes it.
    Event<void(int)> onCloseRequest;
    /// The adding tab was chosen; it never comes to the front itself.
    Event<void()> onAddRequest;

private:
    void Changed(int index);

    QWidget* adding_;
    int previous_ = -1;
};
