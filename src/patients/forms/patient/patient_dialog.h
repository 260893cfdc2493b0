// All that the register keeps on one patient. Key 0 is the patient, key 1 the PESEL that a new one starts with; the
// parameter is the tab in front.
#pragma once

#include "forms/base/dialog_form.h"
#include "shell/activity.h"

class QTabWidget;

namespace TPF_Dekl_FunDod {
struct PatientIdentity;
}

class TfPacjentDane : public TfABFDSetsDlg {
public:
    enum Tab { kPersonTab, kCarersTab, kInsuranceTab, kNotesTab };

protected:
    void Build() override;
    void InitNewRecord() override;
    void AfterStart() override;
    QString GetFormCaption() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;

private:
    // patient_dialog.cpp: what typing one value does to the others, and saving
    void WatchFields();
    void PeselChanged();
    void PeselStatusChanged();
    void PostalCodeChanged(const QString& prefix);
    void LocalityChanged(const QString& prefix);
    void CarerChanged(const QString& idField, const QString& prefix);
    QString GivenNames() const;
    TPF_Dekl_FunDod::PatientIdentity Identity() const;
    void Save();

    // patient_dialog_layout.cpp
    ui::Element Layout();
    ui::Element PersonCard();
    ui::Element CarerCards();
    ui::Element WorkplacesCard();
    /// A page that another module adds; see patient_card_pages.h.
    ui::Element PluggedPage(FormFactory factory);

    // patient_dialog_rules.cpp
    void ValidatePesel();
    void ValidatePerson();
    void ValidateAddresses();
    void ValidateCarers();
    void ValidateWorkplaces();
    /// The name of another patient with this PESEL, if there is one.
    QString FindPeselHolder() const;

    Detail workplaces_{"workplaces"};
    QTabWidget* tabs_ = nullptr;
    /// The forms of the plugged pages that have been shown; their host owns them.
    std::vector<TfBFDSets*> plugged_;
    QString peselWarning_;
    /// Of the declarations that this save replaces.
    QDate withdrawalDate_;
};
