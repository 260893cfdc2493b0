// The patient's stays in spa-treatment establishments (pobyty_uzdr), each on its own or realising a spa referral
// (SKSAN). The editor's keys: the stay, the patient, the referral; its result value is the stay.
#pragma once

#include "office/forms/medical_data/medical_data_tabs.h"

class MemoEdit;

class TfPobytUzdrowiskowy : public MedicalRecordDialog {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;

private:
    MemoEdit* description_ = nullptr;
};

class TfDaneMedPobytyUzdr : public TfDaneMedBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
};
