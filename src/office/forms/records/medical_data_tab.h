// The base of the tabs of a patient's medical data: one kind of record as a list, whose rows open an editor.
//
// Keys: 0 the patient, 1 the visit in which the tab is shown (0 for none), 2 the visit's cell. The office embeds a tab
// with its own access; the visit form opens it modally with full access and parameter 2. Without the right to change
// medical data a tab only shows.
#pragma once

#include "forms/base/dialog_form.h"

class TfDaneMedBase : public TfABFDSetsDlg {
public:
    TfDaneMedBase();

    int GetPatientId() const { return GetKeyValue(0).AsInt(); }
    int GetVisitId() const { return GetKeyValue(1).AsInt(); }
    QString GetCellCode() const { return GetKeyValue(2).AsString(); }

    /// Re-reads what the settings say: at the start, and again whenever the office's settings have changed.
    virtual void ApplySettings() {}

    /// Opens the current row's editor; view-only where the tab may not change records.
    Action& ActShow;

protected:
    void IntActInitiateExecute() override;
    /// Descendants call these first, then open their editor.
    void ActNewExecute() override;
    virtual void ActShowExecute();

    /// The access with which an editor of this tab opens an existing row.
    Operations EditorAccess() const;
    /// After an editor: goes to the row that it saved, if any.
    void Relocate(const FormResult& saved, const QString& keyField);

    /// The buttons at the list's right.
    ui::Element ListButtons(std::vector<ui::Element> more = {});
    ui::Element StandardButtons() override;
};

/// The editor of one record of a tab: view-only without the right to change medical data, or when the tab is.
class MedicalRecordEditor : public TfABFDSetsDlg {
protected:
    void IntActInitiateExecute() override;
    /// Saves and closes.
    void ActAcceptExecute() override;
    ui::Element StandardButtons() override;
};

namespace medical_data {

/// Whether the logged-on user may change medical data.
bool MayChange();

} // namespace medical_data
