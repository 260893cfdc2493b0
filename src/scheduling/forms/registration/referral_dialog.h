// The referral with which a patient comes: its date, the referring doctor and institution, the unit's codes and the
// disease. It edits a one-row record of its caller, which saves it with its own data.
#pragma once

#include "forms/base/dialog_form.h"

class MemoEdit;

class TfPrzyjeteSkierowanie : public TfABFDSetsDlg {
private:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void Validate() override;
    void AfterAccept() override;
    void ActExitExecute() override;
    void InstitutionChosen();

    MemoEdit* mlUwagi_ = nullptr;
};

/// The fields that the dialog edits, each with the name of its column in opieka.
inline const QStringList kReferralFields{"dt_skier",          "id_lekarza_kier",   "typ_zlec", "id_inst_kier",
                                         "jos_kier_kod_res7", "jos_kier_kod_res8", "kod_ch",   "skier_uwagi"};

/// Gives the record its fields and one empty row.
void DefineReferralRecord(Dataset& record);
/// Shows the dialog over the record for a visit or booking of `date`; true when the user accepted.
bool EditReferral(Dataset& record, QDate date);
