// The purchase invoices of drugs given in chemotherapy and drug programmes, their lines, and the month's register of
// annex no. 4 that is printed from them.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class DataGrid;

/// The invoices. Deleting one marks it deleted: invoices stay.
class TfFakturyLek : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Lista faktur za leki"; }
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void ActFilterClearExecute() override;
};

/// The drug lines of the invoice selected above, edited in the grid. Key 0: the invoice.
class TfFakturyLek_aux : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Lista pozycji na fakturze"; }
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void Validate() override;
    /// The lines are kept together and saved with one accept, however many were added or changed.
    void dsMainStateChange() override {}

private:
    void ValidateLine(const std::vector<int>& earlierNumbers);

    DataGrid* grid_ = nullptr;
};

/// The invoice's header. Key 0: the invoice, none for a new one.
class TfDaneFakturyLek : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void ActAcceptExecute() override;
};

/// The month, the year and the kind of the register to print.
class TfWydrukFakturLek : public TfABFDSetsDlg {
protected:
    void Build() override;
};
