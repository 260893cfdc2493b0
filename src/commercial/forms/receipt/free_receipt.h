// "Paragon": lines typed by hand, printed on the workstation's fiscal device as a receipt or an invoice, with the
// device's connection test and daily report. Nothing of it is stored.
#pragma once

#include "forms/base/dialog_form.h"

/// The receipt's own action that its activity offers.
namespace free_receipt_tag {
inline constexpr int kPrint = 1;
} // namespace free_receipt_tag

class TfKom_Paragon : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Paragon"; }

    void AddLine();
    void Print();

private:
    void Build() override;
    void IntActInitiateExecute() override;
    ui::Element StandardButtons() override { return {}; }

    bool IsInvoice() { return Input("rodzaj") == "F"; }

    Dataset lines_{"dsetPozycje"};
    DataSource linesSource_{&lines_};
};
