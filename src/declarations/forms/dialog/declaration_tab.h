// One declaration of one list, a tab of the declaration dialog. Keys: 0 installation, 1 declaration, 2 the list of a
// new one. The patient is the dialog's.
#pragma once

#include "forms/base/dialog_form.h"

class TfDeklaracjaTab : public TfABFDSetsDlg {
public:
    /// The dialog's patient row, which the tab reads.
    void SetPatient(Dataset& patient) { patient_ = &patient; }

    QString List() const;
    /// Only a tab with a signing date is checked and written.
    bool IsDated() const { return !Field("d_podpisania").IsBlank(); }
    bool IsNew() const { return IsInserting(); }
    /// The active declaration of the same list that a new one replaces, or 0.
    int Replaced() const;
    /// Its own rules, on its own controls.
    void CheckRules();
    /// Takes the number and the patient's identity; then the dialog's apply writes it.
    void PrepareRow();
    /// Withdraws the declaration that it replaces and writes its row; joins the dialog's transaction.
    void Write();
    /// Looks for the patient's declaration on the list again, after the patient has changed.
    void Recheck();

private:
    void Build() override;
    void InitNewRecord() override;
    ui::Element Layout();
    int PatientId() const;
    /// The payer's latest word on an exported declaration, when it is not an acceptance.
    void ReadVerification();
    void SubmitterChanged();
    void ShowSubmitter();
    /// The patient's active declaration that a new one would replace, for viewing.
    void ShowActive();
    void ChainDictionaries();

    Dataset* patient_ = nullptr;
    /// The patient's declaration on this list: above 0 an active one, -1 a withdrawn one.
    int existing_ = 0;
    QString verification_;
    class TtvSluEdit* euDocument_ = nullptr;
    class TtvSluEdit* otherDocument_ = nullptr;
    class TtvSluEdit* school_ = nullptr;
    class TtvSluComboBox* schoolType_ = nullptr;
    class TtvSluComboBox* category_ = nullptr;
    class TtvCheckBox* showChanges_ = nullptr;
    class TtvSluComboBox* wyroznik_ = nullptr;
};
