// The tabs of a patient's medical data, which topics plug into the medical-data window from their package:
//
//     PlugIntoMedicalData<TfDaneMedSzczepienia>(program, MedicalDataTab::Vaccinations);
//
// A tab that nobody has plugged in has no button. Every tab gets the keys patient, visit (0 outside a visit) and the
// visit's cell (empty outside a visit), and the window's operations.
#pragma once

#include "forms/base/dialog_form.h"
#include "shell/program.h"

#include <array>

namespace ui {
class Grid;
}

/// The numbers are the tabs' places in the window, and the office's medical-data buttons 9 to 22 less 8.
enum class MedicalDataTab {
    Diagnoses = 1,
    LabTests,
    DiagnosticTests,
    RiskFactors,
    Consultations,
    Referrals,
    Rehabilitation,
    SpaStays,
    HospitalStays,
    Vaccinations,
    Anthropometry,
    Treatments,
    PregnancyCards,
    NursingCards,
};

inline constexpr int kMedicalDataTabs = 14;

/// The tab is there for as long as a user of this program is logged on.
void PlugIntoMedicalData(Program& program, MedicalDataTab tab, FormFactory factory);

template <class Form>
void PlugIntoMedicalData(Program& program, MedicalDataTab tab)
{
    PlugIntoMedicalData(program, tab, []() -> std::unique_ptr<TfBFDSets> { return std::make_unique<Form>(); });
}

bool IsPlugged(MedicalDataTab tab);
/// Built but not initiated. The tab must be plugged in.
std::unique_ptr<TfBFDSets> CreateTab(MedicalDataTab tab, const Opening& opening);

/// The button of an office button number (9 to 22); none for any other.
std::optional<MedicalDataTab> ButtonToTab(int button);

namespace medical_data {

/// Whether the logged-on user may change medical data.
bool MayChange();

} // namespace medical_data

/// The base of the tabs. A tab whose operations lack Edit, or whose user may not change medical data, only shows
/// them: its editors open view-only.
class TfDaneMedBase : public TfABFDSetsDlg {
public:
    TfDaneMedBase();

    int GetPatientId() const { return GetKeyValue(0).AsInt(); }
    int GetVisitId() const { return GetKeyValue(1).AsInt(); }
    QString GetCellCode() const { return GetKeyValue(2).AsString(); }

    /// Reads the tab's settings again.
    virtual void ApplySettings() {}
    /// The operations that the tab's editors are opened with: `edit`, or Refresh alone on a view-only tab.
    Operations EditorOperations(Operations edit) const;
    bool IsViewOnly() const { return !Allows(Op::Edit); }

protected:
    void IntActInitiateExecute() override;
    /// After an editor: goes to the row that it saved, if any.
    void Relocate(const FormResult& saved, const QString& keyField);
    /// A tab of records that each open in an editor: buttons above the list that add, show and delete a record (the
    /// actions' captions, in that order), and below it the current record's description (`opis`), read-only.
    ui::Element RecordList(const std::array<QString, 3>& captions, ui::Grid list);
};

/// The dialog of one record that lays out its own buttons: view-only without the right to change medical data.
class MedicalRecordDialog : public TfABFDSetsDlg {
protected:
    void IntActInitiateExecute() override;
    /// `tool` at the left, then "Zatwierdź" while the record may be changed, and "Wyjście".
    ui::Element RecordButtons(ui::Element tool);
};

/// The editor of one record of a tab: view-only without the right to change medical data, or when the tab that opens
/// it is (it then passes Refresh alone).
class MedicalRecordEditor : public TfABFDSetsDlg {
protected:
    void IntActInitiateExecute() override;
    /// Saves and closes.
    void ActAcceptExecute() override;
    ui::Element StandardButtons() override;
};
