// The bill templates that the payer sends, of both kinds: the payer's ("S") and those of POZ declarations ("SP").
// A template becomes a bill, or a correction of the bill of the template that it corrects.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "forms/base/form_query.h"

/// The templates of the settlement year. Key 0 is the year; key 1 a month to start with.
class TfROZLSzablony : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    /// PARAMS of the current template, for the bill dialog.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;
    void ActDeleteExecute() override;

private:
    void NewBill();
    /// The bill that a correcting template corrects: that of the latest earlier template correcting the same one,
    /// else that of the corrected template; it must be approved.
    Variant BillToCorrect();

    Variant billToCorrect_;
};

/// One template, read-only. Keys: 0 the template, 1 its kind.
class TfROZLSzablon : public TfABFDSetsDlg {
public:
    /// PS_ROZLICZENIA of the current row, for the position dialog.
    TStructuredData GetSelectionData() override;

protected:
    void Build() override;

private:
    bool IsPoz() const { return GetKeyValue(1) == "SP"; }
    void OpenRows();
    void OpenRow();

    Detail summary_{"dsetSuma"};
    Detail rows_{"dsetPozycje"};
    Detail lines_{"dsetPozycjePOZ"};
    Detail lists_{"dsetListy"};
};
