// "Programowanie kasy fiskalnej": the service ranges become the register's departments and the services its goods,
// at the prices of the chosen list. Key 0 is the price list.
#pragma once

#include "forms/base/dialog_form.h"

#include <map>

/// The screen's own actions that its activity offers.
namespace register_programming_tag {
inline constexpr int kSelectAll = 1;
inline constexpr int kSelectNone = 2;
inline constexpr int kProgram = 3;
} // namespace register_programming_tag

class IFiscalKasa;
class TtvCheckBox;

class TfKomProgramowanieKasy : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Programowanie kasy fiskalnej"; }
    bool IsActivityCallEnabled(int code) override;

    void SelectAll(bool selected);
    void Program();

private:
    void Build() override;
    void AfterStart() override;
    void Validate() override;
    void dsMainDataChange(::Field* field) override;

    bool Unedited();
    bool Accepted();
    void SelectPriced();
    void CountSelected();
    void ServiceSelected(::Field& selection);
    void MarkRange(const Variant& range, bool selected);
    void SaveRanges();
    void SaveServices();
    void ShowResults(const struct ProgrammingJob& job);

    IFiscalKasa* cashRegister_ = nullptr;
    Detail ranges_{"dsetZakresy"};
    Detail services_{"dsetUslugi"};
    /// How many services of each range are selected.
    std::map<int, int> selectedInRange_;
    bool programming_ = false;
    bool selecting_ = false;
    TtvCheckBox* clearGoods_ = nullptr;
};
