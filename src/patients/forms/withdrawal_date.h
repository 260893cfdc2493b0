// The questions asked before a change of a patient's identity withdraws exported declarations.
#pragma once

#include "declarations/logic/patient_changes.h"
#include "platform/ui/window.h"

class TtvDateTimePicker;

class TfDataWycofDekl : public Window {
public:
    /// A day not before the latest signing of the patient's active declarations; nothing when cancelled.
    static std::optional<QDate> Execute(int patient);

private:
    explicit TfDataWycofDekl(QDate earliest) : earliest_(earliest) {}
    void Build() override;
    bool FormCloseQuery(ModalResult result) override;

    QDate earliest_;
    TtvDateTimePicker* date_ = nullptr;
};

/// Warns and gives the chosen date, or aborts. No date when no declaration will be withdrawn.
QDate ConfirmWithdrawal(int patient, TPF_Dekl_FunDod::DeclarationImpact impact);
