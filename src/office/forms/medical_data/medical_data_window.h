// Everything known of a patient's health across all visits, one tab at a time: the office's medical-data page, and
// the patient register's "Dane medyczne". Keys: the patient, the visit, the visit's cell. Parameter 1: opened from
// the register, where a user who may not change patients only looks.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/medical_data/medical_data_tabs.h"
#include "office/forms/window/office_page.h"

#include <array>

class TtvButtonBar;

class TfGabinetDaneMed : public TfABFDSetsDlg, public PageWithButtonBar {
public:
    QString GetFormTitle() override;

    void ShowTab(MedicalDataTab tab, bool initial = false);
    /// The stored arrangement of the buttons again, and every created tab's settings.
    void ReloadButtonBar();
    void ApplyButtonBar() override { ReloadButtonBar(); }
    /// None when the tab was not created yet.
    TfBFDSets* GetTabForm(MedicalDataTab tab) const;
    TfBFDSets* GetCurrentTab() const;
    /// The first button shown, if any.
    std::optional<MedicalDataTab> ArrangeButtons();
    void MarkResultNotifications();

protected:
    void Build() override;
    bool HoldsChanges() override;
    void IntActInitiateExecute() override;

private:
    void CreateTab(MedicalDataTab tab);
    void OpenAll();
    void CloseAll();
    void AcceptAll();
    bool AnyChanged();

    std::array<TfBFDSets*, kMedicalDataTabs + 1> tabs_{};
    std::array<QWidget*, kMedicalDataTabs + 1> hosts_{};
    int current_ = 0;
    bool barShown_ = false;
    TtvButtonBar* bar_ = nullptr;
};
