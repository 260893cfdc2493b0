// Moving waiting patients from one queue to another. The moves are shown at once, and stored when accepted.
#pragma once

#include "forms/base/dialog_form.h"

class DataGrid;

class TfKol_PrzenoszeniePomiedzyKolejkami : public TfABFDSetsDlg {
private:
    /// One of the two lists. The names are those of its inputs.
    struct Side {
        QString name;
        Detail entries{};
        DataGrid* grid = nullptr;

        QString Queue() const { return name + "_kolejka"; }
        QString Cell() const { return name + "_komorka"; }
        QString ShowsClosed() const { return name + "_zrealizowani"; }
    };

    void Build() override;
    ui::Element SideGroup(const QString& title, Side& side, bool selectable);
    ui::Element MoveButtons();
    void AfterAccept() override { StartAfresh(); }
    void ActCancelExecute() override;

    void Load(Side& side);
    void StartAfresh();
    std::vector<Bookmark> WithoutThoseWaitingInBoth(const std::vector<Bookmark>& rows);
    void Move(const std::vector<Bookmark>& rows);
    void StoreMoves();

    Side source_{"z"};
    Side target_{"do"};
    std::vector<int> movedEntries_;
};
