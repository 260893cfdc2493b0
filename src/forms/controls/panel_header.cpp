/*
 * Shows a bold caption with an arrow button and flips between expanded and folded on a click or a
 * double click. The arrow's direction is the only record of the state, up meaning expanded.
 */
#include "forms/controls/panel_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

PanelHeader::PanelHeader(const QString& caption) : arrow_(new QToolButton)
{
    arrow_->setText(caption);
    arrow_->setAutoRaise(true);
    arrow_->setFocusPolicy(Qt::TabFocus);
    // Needed before the first use: a new tool button has no arrow, which IsExpanded would read as
    // folded.
    SetExpanded(true);
    connect(arrow_, &QToolButton::clicked, this, [this] { SetExpanded(!IsExpanded()); });

    auto* label = new QLabel(caption);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(label, 1);
    row->addWidget(arrow_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool PanelHeader::IsExpanded() const
{
    return arrow_->arrowType() == Qt::UpArrow;
}

void PanelHeader::SetExpanded(bool expanded)
{
    arrow_->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
    arrow_->setToolTip(expanded ? "Zwiń" : "Rozwiń");
}

void PanelHeader::mouseDoubleClickEvent(QMouseEvent*)
{
    SetExpanded(!IsExpanded());
}
