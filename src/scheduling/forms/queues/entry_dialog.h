// One entry of a waiting queue. Keys: the entry, and what a new one starts with: the queue, the patient, the date.
#pragma once

#include "forms/base/dialog_form.h"

class TtvButtonEdit;

class TfKol_DanePozycjiKolejki : public TfABFDSetsDlg {
public:
    /// The parameter: choosing a queue leaves the planned date alone.
    static constexpr int kDateIsFixed = 1;

    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;

    // After an activity started from here has saved something.
    void PatientChanged();
    void EntryChanged();

private:
    enum KeyIndex { kEntryKey, kQueueKey, kPatientKey, kPlannedDateKey };

    void Build() override;
    void InitNewRecord() override;
    void Correct() override;
    void ActNewExecute() override;
    void ActCancelExecute() override;
    void ActDeleteExecute() override;
    void QueueChosen();
    bool IsActive() const;

    // entry_dialog_layout.cpp
    ui::Element Layout();
    ui::Element PlanGroup();
    ui::Element PatientGroup();
    ui::Element HistoryGroup();
    ui::Element OperationButtons();

    // entry_dialog_patient.cpp
    void FindPatientByName();
    void ChoosePatient();
    void LoadPatient();

    // entry_dialog_rules.cpp
    void Validate() override;
    void ValidatePatient();
    void ValidateNewEntry();

    TtvButtonEdit* edNazwisko_ = nullptr;
};
