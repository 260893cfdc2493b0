// Changing the date or the medical category of a queue entry, and the history of such changes. Key 0 is the entry.
#pragma once

#include "forms/base/dialog_form.h"

class TfKol_PrzesunPozycje : public TfABFDSetsDlg {
public:
    /// The parameter: an urgent case becomes stable, and a stable one urgent.
    static constexpr int kSwitchCategory = 1;

private:
    void Build() override;
    void AfterStart() override;
    void Validate() override;
    void AfterAccept() override { Close(ModalResult::Ok); }
};

class TfKol_HistoriaZmian : public TfABFDSetsDlg {
private:
    void Build() override;
};
