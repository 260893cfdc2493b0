// The information card about the services given on one visit to a person entitled by an EU document: gathered from
// the visit, adjusted by the user and printed. Nothing of it is stored.
#pragma once

#include "forms/base/dialog_form.h"
#include "settlement/logic/tools/eu_information_card.h"

class TtvComboBox;

/// Key 0: the visit.
class TfRozlKartaInformacyjnaUe : public TfABFDSetsDlg {
protected:
    void Build() override;
    void IntActInitiateExecute() override;
    bool HoldsChanges() override { return false; }

private:
    void DocumentChosen();
    void ChooseContract();
    void AddProcedure();
    void Print();

    TPF_RozlNfz_FunDod::EuCardVisit visit_;
    TtvComboBox* documents_ = nullptr;
};
