// A large button that drops down a list of large items: the formats of a printout, the templates of a visit.
#pragma once

#include "platform/values/event.h"

#include <QToolButton>

class QLineEdit;
class QListWidget;

struct TtvTouchComboButtonItem {
    int id = 0;
    QString name;
    /// Markup, shown under the name.
    QString description = {};
    /// Bold, and what the main part of a split button runs.
    bool isDefault = false;
    bool visible = true;
    bool checked = false;
};

class TtvTouchComboGlowButton : public QToolButton {
public:
    using Item = TtvTouchComboButtonItem;

    explicit TtvTouchComboGlowButton(const QString& caption = {});

    /// The arrow opens the list, and the main part runs the default item or else `onClick`.
    void SetDropDownSplit(bool split);
    /// 0 when nothing is selected.
    int SelectedId() const { return selectedId_; }
    /// Its name becomes the caption; an unknown id brings the first caption back.
    void SelectById(int id);
    /// Makes this item the only default one.
    void SetDefault(int id);

    void ShowMenu();
    void HideMenu();
    /// Leaves in the open list the items whose names contain the text, and counts them.
    int FilterItems(const QString& text);
    /// As if the user had chosen `items[index]`.
    void ClickItem(int index);

    /// Read each time the list opens.
    std::vector<Item> items;
    /// Choosing an item does not select it.
    bool fixedCaption = false;
    bool showFilter = false;
    /// Choosing an item toggles its tick, and the list stays open.
    bool checkItems = false;

    Event<void(const Item&)> onItemButtonClick;
    /// A click that has no item to run or show.
    Event<void()> onClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Click();
    void BuildMenu();
    void FitMenu();
    void Choose(int row);

    QString caption_;
    int selectedId_ = 0;
    QMenu* menu_;
    QLineEdit* filter_;
    QListWidget* list_;
};
