// The definition of a waiting queue. Key 0 is the queue's id.
#pragma once

#include "forms/base/dialog_form.h"

class TfKol_DaneKolejki : public TfABFDSetsDlg {
private:
    void Build() override;
    ui::Element Layout();
    void InitNewRecord() override;
    void AfterStart() override;
    void Validate() override;
    void AfterAccept() override;
    void ConfirmDelete() override;
    void ActDeleteExecute() override;

    void KindChanged();
    void CellChanged();
    bool IsForProcedure() const;
    bool IsRemovable() const;
    bool HasTwin() const;
};
