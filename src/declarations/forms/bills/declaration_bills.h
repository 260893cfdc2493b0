// The payer's lines of how many declarations it pays for, per contract, month and service, of the settlement year
// (key 0; key 1 the month to start with), with the statistical breakdown of the chosen line below.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/controls/list_item.h"

class DataGrid;
class TtvComboBox;

class TfDEKLRachunkiDeklPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

protected:
    void Build() override;
    void qbldrMainApply() override;
    void FilterEdited() override;

private:
    /// The versions of the chosen month and contract; none without either.
    ListItems Versions();

    /// Whether the filter names the contract, month and version of the current line.
    bool CanBill();
    /// The bill dialog, for the month's first bill or, after the last bill of the month and its corrections, for the
    /// lines not billed yet.
    void NewBill();

    DataGrid* grid_ = nullptr;
    TtvComboBox* versions_ = nullptr;
    QString versionsOf_;
    /// The last bill of the payer's lines of the month, to be continued.
    Variant lastBill_;
};

/// Key 0 is the line.
class TfDEKLRachStatDeklPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Statystyczne rozbicie pozycji rachunku na grupy analityczne"; }

protected:
    void Build() override;
};
