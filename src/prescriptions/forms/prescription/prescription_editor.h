// One prescription: its header and its drug lines. The prescriptions page shows each in a tab of its own.
// Keys: 0 the prescription, 1 the visit, 2 the patient, 3 the issuing cell, 4 the issuer; parameter 1 means a
// prescription without a visit.
#pragma once

#include "forms/base/dialog_form.h"

class TtvSluComboBox;

class TfRecepta : public TfABFDSetsDlg {
public:
    /// Saves with the checks of the realisation date; false when the user declines to print it again.
    bool SaveBeforePrint(bool ask);
    bool IsPrinted() const;
    int LineCount() const;
    int CurrentLineId() const;
    /// Deletes it with all its lines. False when it is kept.
    bool DeletePrescription();

    /// Runs after lines were changed or removed; the page refreshes its list.
    Event<void()> onLinesChanged;

    Action* actEdytujLek = nullptr;
    Action* actUsunLek = nullptr;
    Action* actDrukuj = nullptr;

protected:
    void Build() override;
    void Validate() override;

private:
    bool MayEdit() const;
    void EditLine();
    void DeleteLine();
    void Print();
    void EntitlementChanged();
    void ApplyContractList();

    Detail lines_{"recepta_leki"};
    TtvSluComboBox* contract_ = nullptr;
    bool checkRealisation_ = false;
};
