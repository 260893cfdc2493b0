// Picks the users for whom a dictionary's settings are saved.
#pragma once

#include "platform/ui/window.h"

class QListWidget;

class TfSluDictUserList : public Window {
public:
    std::vector<int> ChosenUsers() const;

private:
    void Build() override;
    ui::Element MoveButtons(QListWidget*& from, QListWidget*& to, const QString& arrow);
    void Fill();

    QListWidget* lbAvailable_ = nullptr;
    QListWidget* lbSelected_ = nullptr;
};
