// The page on which a doctor writes the prescriptions of a visit, or those of a patient's day without a visit: the drug
// sources at the left, the drug being completed in the middle, and at the right a tab for each prescription.
//
// Keys: 0 the patient, 1 the visit. Parameter 1 means prescriptions without a visit, for a cell and issuer chosen on
// the page; keys 2 and 3 then hold them.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/window/office_page.h"
#include "office/logic/drug.h"
#include "platform/ui/tab_set.h"

#include <array>

/// The page's own action that the prescriptions' activity offers.
namespace prescriptions_tag {
inline constexpr int kPrintAll = 1;
} // namespace prescriptions_tag

class TfLekiBase;
class TfRecepta;
class TtvButtonBar;

/// The sources of the page's bar, in the order of their buttons 41..46.
inline constexpr int kBarSourceCount = 6;

class TfGabinetRecepty : public TfABFDSetsDlg, public IGabinetWydruk, public PageWithButtonBar {
public:
    TfGabinetRecepty();
    ~TfGabinetRecepty() override;

    QString GetFormTitle() override;
    Action& PrintAction() override { return *actPrintAll_; }
    void ApplyButtonBar() override { RefreshButtonBar(); }
    /// Arranges the sources as the settings say.
    void RefreshButtonBar();

    /// What the choosers report.
    void DrugChosen(const TLek& drug);
    void DrugsChosen(const std::vector<TLek>& drugs);

    /// The prescription of the tab in front; 0 for none.
    int CurrentPrescription() const;
    /// The editor of the tab in front; there must be one.
    TfRecepta& Editor() const;
    /// One tab for each prescription, in the order of their ids.
    int TabCount() const { return tabs_.Count(); }
    TfRecepta* EditorAt(int index) const;
    /// The chooser of the bar's source `slot` (0 the chronic drugs .. 5 the history), once it has been shown.
    TfLekiBase* Chooser(int slot) const { return choosers_[size_t(slot)]; }
    int ShownSource() const { return source_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void dsMainDataChange(::Field* field) override;

private:
    bool IsWithoutVisit() const;
    bool MayWrite() const;
    bool MayAddDrugs() const;
    /// Without a visit a user who may not prescribe so changes only the amounts and three flags.
    bool IsLimited() const;
    struct Context;
    Context PageContext() const;

    ui::Element SourcePanel();
    ui::Element EntryPanel();
    ui::Element PrescriptionsPanel();
    void ShowSource(int source);
    void RefreshChooser(bool always = false);
    /// Reads the list of prescriptions again after the page's own change, which refreshes what it needs itself.
    void ReloadList(int locate = 0);
    void FillPanel(const TLek& drug);
    void ClearPanel();
    void AddPickedDrug();
    void FillAmountInWords();
    void UseDosage(int index);
    void UseAdministration(int index);

    void SaveEditor();
    bool HasPrescription() const { return !tabs_.IsEmpty(); }
    TfRecepta* CurrentEditor() const;
    /// Makes the tabs those of the list's rows, keeping the editors of prescriptions that stay.
    void SyncTabs();
    void ShowPrescription(int prescription);
    void Duplicate();
    void MoveLine();
    void DeletePrescription();
    void DeleteLine();
    void PrintAll();
    void CellOrIssuerChanged(bool issuer);
    void ShowInteractions();
    /// "1,2,3"
    QString PrescriptionIds();

    ui::TabSet tabs_;
    TtvButtonBar* bar_ = nullptr;
    std::array<TfLekiBase*, kBarSourceCount> choosers_{};
    int source_ = 0;
    bool anySource_ = false;
    bool ownReload_ = false;
    std::optional<TLek> picked_;
    bool mayPrescribe_ = false;
    Action* actPrintAll_ = nullptr;
    Action* actDodajLek_ = nullptr;
    Action* actInterakcje_ = nullptr;
    Action* actTogglePanel_ = nullptr;
    bool panelShown_ = true;
    std::vector<Action*> dosageItems_;
    std::vector<Action*> administrationItems_;
};
