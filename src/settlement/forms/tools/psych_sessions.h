// Group psychotherapy sessions: one record shared by the visits of all who took part, chosen on the visit form through
// the dictionary "QOLT&PS_SESJE_PSYCH" and entered or edited in the dialog below.
#pragma once

#include "forms/base/dialog_form.h"

class TtvSluComboBox;
class TtvSluEdit;

/// Key 0 the session; for a new one keys 1 to 3 are the dictionary's parameters: the staff member who runs it, its
/// start ("yyyy-mm-dd", with a time, or start and end joined by "|") and the patient. The result value is the session
/// id: unassigned when a new entry was cancelled, null after a delete.
class TfROZLSesjaPsych_aux : public TfABFDSetsDlg {
protected:
    void Build() override;
    void AfterStart() override;
    void InitNewRecord() override;
    void Validate() override;
    void ActAcceptExecute() override;
    void ActCancelExecute() override;
    void ActDeleteExecute() override;
    void FormClose() override;

private:
    void YearChanged();
    void ContractChanged();
    void ProductChanged();
    QString Duration() const;
    void GiveBackNumber();

    TtvSluComboBox* contracts_ = nullptr;
    TtvSluEdit* products_ = nullptr;
    TtvSluEdit* services_ = nullptr;
    bool drewNumber_ = false;
};

/// The registry forgets it at logout, so the package attaches it at each logon.
void AttachPsychSessionDictionary();
