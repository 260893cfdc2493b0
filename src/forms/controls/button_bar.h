// A strip of equally large buttons, which scrolls when they do not fit: the navigation of a visit and of its cards.
#pragma once

#include "platform/values/event.h"

#include <QToolButton>

class Action;

class TtvButtonBarItem : public QToolButton {
public:
    /// Free for the bar's owner.
    int tag = 0;
    /// Runs in place of the bar's `onItemClick`, and gives the button its caption and state.
    Action* action = nullptr;

private:
    /// The bar decides which button is down.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
};

class TtvButtonBar : public QWidget {
public:
    explicit TtvButtonBar(Qt::Orientation orientation = Qt::Horizontal);

    TtvButtonBarItem& AddItem(const QString& caption, const QString& icon = {}, int tag = 0);
    int Count() const { return int(items_.size()); }
    TtvButtonBarItem& GetItem(int index) const { return *items_.at(size_t(index)); }
    int IndexOf(const TtvButtonBarItem& item) const;
    // Null when there is none. The name is the button's object name, in any case.
    TtvButtonBarItem* FindByTag(int tag) const;
    TtvButtonBarItem* FindByName(const QString& name) const;
    void MoveItem(TtvButtonBarItem& item, int index);

    /// -1 when no button is down.
    int DownIndex() const;
    /// Puts one button down (none for -1) without `onItemClick`.
    void SetDown(int index);

    /// One button stays down, as in a radio group; so it is at first.
    void SetCheckStyle(bool checkStyle);
    void SetShowCaptions(bool shown);
    /// The picture above the caption, as at first, or beside it.
    void SetGlyphOnTop(bool onTop);
    /// Along the bar; 0 for no limit.
    void SetButtonSizes(int least, int most);

    /// Gets the index. When the handler raises, the button that was down stays down.
    Event<void(int)> onItemClick;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QToolButton* NewArrow(Qt::ArrowType type, int direction);
    void ItemButtonClick(TtvButtonBarItem& item);
    void FollowActions();
    void Restyle();
    void Arrange();
    /// Swaps the sides for a vertical bar, so that the width is always the length along the bar.
    QSize Along(QSize size) const { return vertical_ ? size.transposed() : size; }
    std::vector<TtvButtonBarItem*> ShownItems() const;
    QSize ButtonSize() const;

    bool vertical_;
    bool checkStyle_ = true;
    bool showCaptions_ = true;
    bool glyphOnTop_ = true;
    int leastSize_ = 0;
    int mostSize_;
    int scrolled_ = 0;
    std::vector<TtvButtonBarItem*> items_;
    QWidget* strip_;
    QToolButton* previous_;
    QToolButton* next_;
};
