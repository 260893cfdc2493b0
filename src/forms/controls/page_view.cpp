/*
 * Turns the pages of a stack from code, treating a hidden current page as no page at all, and lays
 * out a section heading with its line. A turn first leaves the focused editor, then switches, then
 * gives focus to the new page if the old one had it.
 */
#include "forms/controls/page_view.h"

#include "platform/ui/control.h"
#include "platform/ui/leaving.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

int TtvPageView::GetActivePageIndex() const
{
    return currentWidget() && !currentWidget()->isHidden() ? currentIndex() : -1;
}

void TtvPageView::SetActivePageIndex(int index)
{
    QWidget* page = widget(index);
    // Past this check the stack has a current page, which the lines below use without testing.
    if (count() == 0 || (page && index == GetActivePageIndex()))
        return;
    QWidget* focused = window()->focusWidget();
    const bool hadFocus = focused && currentWidget()->isAncestorOf(focused);
    if (hadFocus) {
        LeaveFocusedEditor(this);
        focused->clearFocus();
    }
    if (!page)
        return currentWidget()->hide();
    setCurrentIndex(index);
    // After index -1 has hidden page 2, page 2 is still the current one, so setCurrentIndex(2)
    // changes nothing and only show() brings it back.
    page->show();
    if (QWidget* first = hadFocus ? FindFirstFocusableControl(*page) : nullptr)
        first->setFocus();
}

TtvLineLabel::TtvLineLabel(const QString& caption) : label_(new QLabel(caption))
{
    label_->setTextFormat(Qt::PlainText);
    theme::SetRole(label_, theme::Role::Heading);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setPalette(theme::kBorder);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(label_);
    layout->addWidget(line, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TtvLineLabel::SetCaption(const QString& caption)
{
    label_->setText(caption);
}
