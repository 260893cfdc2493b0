// A contractor's bill (an invoice where the installation issues those) for a month of the services that its contract
// covered. Key 0 is the bill; key 1 the base contract of a new one. The positions are made when the bill is first
// saved; afterwards only their quantities and prices change, and an approved bill is only read.
#pragma once

#include "forms/base/dialog_form.h"

class MemoEdit;

class TfKomRachunekKontr : public TfABFDSetsDlg {
public:
    TfKomRachunekKontr();
    QString GetFormTitle() override;

private:
    void Build() override;
    ui::Element Party(const QString& caption, const QString& field, MemoEdit*& text);
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;

    void BuildPositions();
    void Recalculate();
    void ShowParties();
    void Choose(const QString& field);
    void Approve();
    void Print();
    void Delete();
    void Cancel();
    /// The services of every position, as "1,2,3".
    QString PositionServices() const;

    bool IsApproved() const { return Field("czy_zatwierdzony").AsBool(); }
    bool IsEditing() const { return Master().Editing(); }
    bool CanEdit() const { return !IsApproved() && (Allows(Op::Edit) || IsInserting()); }
    bool LacksRecoding() const;

    Detail positions_{"dsetPozycje"};
    MemoEdit* buyer_ = nullptr;
    MemoEdit* recipient_ = nullptr;
    const bool invoice_;
    /// While a new bill is filled in, its fields' changes rebuild nothing.
    bool quiet_ = false;
};
