// One contractor with its contact persons, as a dialog or below the register. Key 0 is the contractor.
#pragma once

#include "forms/base/dialog_form.h"

class TfKomRejestrKontrahentow_aux : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;

private:
    void Build() override;
    ui::Element BasicData();
    ui::Element Persons();
    ui::Element StandardButtons() override;

    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
    void DeleteContractor();

    Detail persons_{"dsetOsoby"};
};
