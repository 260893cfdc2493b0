// Every referral, order and certificate issued to the patient, with a line on what it asks for, and the preview that
// shows one of them read-only in the editor of its kind. The editors belong to the referrals module, which hands
// them to the office from its package:
//
//     PlugReferralEditors(program, CreateReferralEditor);
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "shell/program.h"

/// The editor of a kind of referral, built but not initiated; none for a kind without one. Its keys are the referral,
/// the visit and the patient.
using ReferralPreviewFactory = std::unique_ptr<TfBFDSets> (*)(const QString& kind);

/// For as long as a user of this program is logged on.
void PlugReferralEditors(Program& program, ReferralPreviewFactory factory);

/// Keys: the kind, the referral, the visit, the patient. Shows the referral and lets it be printed, never changed.
class TfPodgladSkierowania : public TfABFDSetsDlg {
public:
    TfBFDSets* Editor() const { return editor_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    /// Once the editor is prepared and its room has come into sight.
    void ShowEditor();

    QWidget* host_ = nullptr;
    std::unique_ptr<TfBFDSets> prepared_;
    TfBFDSets* editor_ = nullptr;
};

/// Keys: the patient, the visit, the cell. The referrals are only looked at here, whatever the window allows.
class TfDaneMedSkierowania : public TfBFDSetsBrw {
protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void ShowReferral();
};
