// One booking with its patient, time, length, kind, payer, notes, status, schedule conflict and planned services. While
// it is planned the patient data, the time within its day, the length, the kind, the notes, the payer and the
// referral can be corrected; a move to another day or resource goes through the booking dialog.
#pragma once

#include "forms/base/dialog_form.h"
#include "forms/base/form_query.h"

class TtvComboBox;

class TfTerm_Rezerwacja : public TfABFDSetsDlg {
public:
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;

    /// After a change, cancellation, realisation or settlement: the booking that the child gives is this one now.
    void BookingChanged(const TStructuredData& output);

private:
    void Build() override;
    void AfterStart() override;
    void Validate() override;
    void AfterAccept() override;
    void dsMainDataChange(::Field* field) override;
    bool IsPlanned() const;
    bool IsBrowsing() const;
    void RebuildDurations();
    void TimeChanged();
    void DurationChanged();
    void PatientChanged();
    void WriteBooking(RowUpdate& update);
    void EditReferral();
    void RestorePlanned();
    QString ConflictText();

    Detail dsetUslugi_{"dsetUslugi"};
    Dataset referral_{"dsetSkierowanie"};
    TtvComboBox* cmbCzasTrwania_ = nullptr;
    QString conflict_;
    bool reacting_ = false;
    bool rescheduleEntry_ = false;
    bool dropServices_ = false;
    /// The validation found a collision and the user accepted it.
    bool collided_ = false;
    bool needsQueue_ = false;
};
