// A column of square icon buttons, some with a drop-down of variants: the symbols that the dental chart offers.
#pragma once

#include "platform/values/event.h"

#include <QIcon>
#include <QScrollArea>

#include <vector>

class QToolButton;

class IconPalette : public QScrollArea {
public:
    struct Variant {
        int id = 0;
        QString caption;
        QIcon icon;
    };

    explicit IconPalette(int columns = 2);

    /// Makes `count` buttons, all hidden.
    void Reset(int count);
    int Count() const { return static_cast<int>(buttons_.size()); }
    /// With fewer than two variants the button has no drop-down.
    void SetButton(int index, const QIcon& icon, const QString& hint, const std::vector<Variant>& variants);
    void SetShown(int index, bool shown);
    bool IsShown(int index) const;
    /// The visible buttons, row by row, from the top.
    void Arrange();
    QToolButton* Button(int index) const { return buttons_.at(index); }

    Event<void(int index)> onClick;
    /// A variant was chosen from the button's drop-down; a click follows unless the button is held down.
    Event<void(int index, int variant)> onVariant;

    static constexpr int kButtonWidth = 44, kMenuButtonWidth = 46, kButtonHeight = 44, kSpacing = 2;

private:
    int columns_;
    QWidget* inner_;
    std::vector<QToolButton*> buttons_;
};
