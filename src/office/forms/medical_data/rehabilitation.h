// Performed rehabilitation procedures (wyniki_rehab), each on its own or realising a rehabilitation referral (RHXXX):
// the tab, the editor that records up to five procedures at once, and the editor of one.
#pragma once

#include "office/forms/medical_data/medical_data_tabs.h"
#include "platform/dataset/data_source.h"
#include "platform/postgres/result.h"

#include <memory>

class MemoEdit;

/// Keys: the patient, the referral (none for procedures on their own), then up to five procedures (without a
/// referral). The result value is the first saved result.
class TfWynikZabieguRehabZbiorczy : public TfABFDSetsDlg {
public:
    static constexpr int kSlots = 5;

    TfWynikZabieguRehabZbiorczy();
    ~TfWynikZabieguRehabZbiorczy() override;

    bool HasReferral() const { return GetKeyValue(1).HasValue(); }
    bool IsFilled(int slot) const;
    bool IsPerformed(int slot) const;

protected:
    void Build() override;
    bool HoldsChanges() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;

private:
    struct Slot;

    ui::Element SlotPanel(int slot);
    void Fill(int slot, const db::Row& procedure);
    void ChooseProcedures(int slot);
    void Save();

    std::vector<std::unique_ptr<Slot>> slots_;
};

/// Key: the result. Its procedure is fixed when it realises a referral.
class TfWynikZabieguRehab : public MedicalRecordDialog {
protected:
    void Build() override;
    void Validate() override;
    void AfterAccept() override;

private:
    MemoEdit* description_ = nullptr;
};

class TfDaneMedRehabilitacje : public TfDaneMedBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
};
