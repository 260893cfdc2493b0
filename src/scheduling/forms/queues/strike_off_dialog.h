// Striking an entry off its queue, and the choice of the visit that realised it. Key 0 is the entry.
#pragma once

#include "forms/base/dialog_form.h"

class TtvSluComboBox;

class TfKol_WykreslPozycje : public TfABFDSetsDlg {
private:
    void Build() override;
    ui::Element Layout();
    void Validate() override;
    void ValidateVisit();
    void AfterAccept() override { Close(ModalResult::Ok); }

    void ReasonChosen();
    void ChooseVisit();

    TtvSluComboBox* reasons_ = nullptr;
};

/// Its result is the list {visit id, visit date}.
class TfKolWizytyPac : public TfABFDSetsDlg {
private:
    void Build() override;
    void ActChoiceExecute() override;
};
