// The correction of a patient's bill or invoice, or of an earlier correction: the whole document restated as it should
// be. Key 0 is a stored correction, shown read-only; key 1 the document to correct, for a new one, whose id becomes
// the result. A new correction is saved only by printing it.
#pragma once

#include "forms/base/dialog_form.h"

class MemoEdit;
class QLabel;

class TfKomKorektaRachunkuPac : public TfABFDSetsDlg {
public:
    TfKomKorektaRachunkuPac();

private:
    void Build() override;
    ui::Element StandardButtons() override;
    bool HoldsChanges() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;

    void LoadPositions(int documentId, bool ofCorrection);
    void Recalculate();
    void AddPosition();
    void RemovePosition();
    void ChooseContractor();
    void ShowBuyer();
    void ShowReference();
    void NumberChanged();
    Decimal Total();
    bool IsByTransfer() const;
    bool IsForContractor() const { return Field("czy_kontrahent") == "1"; }
    bool CanEdit() const { return Allows(Op::Edit); }
    void Print();

    Detail positions_{"dsetPozycje"};
    MemoEdit* buyer_ = nullptr;
    QLabel* reference_ = nullptr;
    const bool invoice_;
    /// While positions are loaded or recalculated, their changes start no recalculation.
    bool quiet_ = false;
};
