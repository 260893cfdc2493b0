// The declaration dialog: the patient, found or entered by PESEL, and one tab for each list that the patient
// chooses, or the one declaration opened. Keys: 0 installation, 1 declaration, 2 patient. Parameter 1 only shows.
#pragma once

#include "declarations/logic/patient_changes.h"
#include "forms/base/dialog_form.h"
#include "platform/ui/tab_set.h"

class TfDeklaracjaTab;

class TfDeklaracja : public TfABFDSetsDlg {
public:
    static constexpr int kViewOnly = 1;

    QString GetFormTitle() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;

    ui::Element PatientPart();
    ui::Element Address(const QString& prefix);
    void AddTabs();
    std::vector<TfDeklaracjaTab*> Tabs() const;
    void PeselChanged();
    void PeselStatusChanged();
    void SwitchToPatient(int patient);
    void LookForNamesake();
    void ShowDifferences();
    void LocalityChanged(const QString& prefix);
    void PostalCodeChanged(const QString& prefix);
    void ValidatePatient();
    TPF_Dekl_FunDod::PatientIdentity Identity() const;
    void Save();
    bool IsViewOnly() const;

    ui::TabSet lists_;
    int declaration_ = 0;
    QString installation_;
    bool active_ = false;
    bool exported_ = false;
    QDate syncDate_;
    /// The declaration written last, handed back as the selection.
    int saved_ = 0;
};
