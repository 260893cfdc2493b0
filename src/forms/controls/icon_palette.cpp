/*
 * Keeps numbered tool buttons and lays the shown ones out as a grid inside a scroll area. Reset
 * comes first, then SetButton and SetShown by index, and Arrange last, since hiding or showing a
 * button does not move the others. An index stays with its button, whichever are hidden.
 */
#include "forms/controls/icon_palette.h"

#include "platform/values/error.h"

#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

IconPalette::IconPalette(int columns) : columns_(columns), inner_(new QWidget)
{
    setWidget(inner_);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Two columns make 2 * 46 + 3 * 2 + 10 = 108, and the scroll bar's width is added to that.
    const int width = columns_ * kMenuButtonWidth + (columns_ + 1) * kSpacing + 10;
    setFixedWidth(width + verticalScrollBar()->sizeHint().width());
}

void IconPalette::Reset(int count)
{
    // The buttons and their menus go at once, so pointers got from Button end here.
    for (QToolButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (int index = 0; index < count; ++index) {
        auto* button = new QToolButton(inner_);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        button->hide();
        QObject::connect(button, &QToolButton::clicked, button, [this, index] { Guarded([&] { onClick(index); }); });
        buttons_.push_back(button);
    }
}

void IconPalette::SetButton(int index, const QIcon& icon, const QString& hint, const std::vector<Variant>& variants)
{
    QToolButton* button = buttons_.at(index);
    button->setIcon(icon);
    button->setToolTip(hint);
    if (QMenu* old = button->menu()) {
        button->setMenu(nullptr);
        // Not deleted at once, as the call may come through onVariant from an action of this very
        // menu.
        old->deleteLater();
    }
    if (variants.size() < 2) {
        button->setPopupMode(QToolButton::DelayedPopup);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        return;
    }
    auto* menu = new QMenu(button);
    for (const Variant& variant : variants) {
        QAction* action = menu->addAction(variant.icon, variant.caption);
        QObject::connect(action, &QAction::triggered, button, [this, index, id = variant.id] {
            Guarded([&] {
                onVariant(index, id);
                if (!buttons_.at(index)->isDown())
                    onClick(index);
            });
        });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setFixedSize(kMenuButtonWidth, kButtonHeight);
}

void IconPalette::SetShown(int index, bool shown)
{
    buttons_.at(index)->setVisible(shown);
}

bool IconPalette::IsShown(int index) const
{
    // The button's own state: isVisible would be false for every button while the palette itself
    // is off screen.
    return !buttons_.at(index)->isHidden();
}

void IconPalette::Arrange()
{
    verticalScrollBar()->setValue(0);
    int column = 0, left = kSpacing, top = kSpacing;
    for (QToolButton* button : buttons_) {
        if (button->isHidden())
            continue;
        button->move(left, top);
        // The wider size is the step for both kinds of button, which keeps the columns in line.
        left += kSpacing + kMenuButtonWidth;
        if (++column == columns_) {
            column = 0;
            left = kSpacing;
            top += kSpacing + kButtonHeight;
        }
    }
    // A full last row has already moved top on. In two columns, three buttons stand at 2,2, 50,2
    // and 2,48, and the height is 48 + 44 + 2 = 94; two buttons give 48.
    const int height = top + (column > 0 ? kButtonHeight + kSpacing : 0);
    inner_->resize(columns_ * kMenuButtonWidth + (columns_ + 1) * kSpacing, std::max(height, kSpacing));
}
