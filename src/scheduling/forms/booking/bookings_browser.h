// The bookings found by patient, period, staff member, visit type, place and status; and the chooser of one planned
// booking of a patient, from today on, for the registration and for the office.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

/// Key 0: the patient, when the list is for one.
class TfTerm_Rezerwacje : public TfABFDSetsBrw {
public:
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;
    void BookingChanged(const TStructuredData& output);

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActFilterClearExecute() override;
    QString Conditions();
    void PatientChosen();
};

/// Key 0: the patient. The parameter is 1 when the office asks, which warns of another doctor's booking.
class TfTerm_RezerwacjePacWybor : public TfABFDSetsDlg {
public:
    static constexpr int kForOffice = 1;

private:
    void Build() override;
    void ActChoiceExecute() override;

    QString patient_;
};
