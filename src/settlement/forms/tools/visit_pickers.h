// Choosing one earlier visit of a patient for the visit form: a visit of the same day (to attach a coupon or data to
// it), or the visit whose referral a new visit realises. The chosen visit's id is the result value.
#pragma once

#include "forms/base/dialog_form.h"

/// The patient above the list, and the chosen row's id_opi as the result value.
class TfWyborWizytyBase : public TfABFDSetsDlg {
protected:
    /// Read once, when the picker opens.
    void ReadPatient(const Variant& patient);
    ui::Element PatientHeader();
    void ActChoiceExecute() override;

private:
    QString name_;
    QString pesel_;
};

/// Keys: 0 coupon (unused), 1 patient, 2 day, 3 (unused), 4 "only visits without a coupon" (anything but "0").
class TfWyborWizytyPacjenta : public TfWyborWizytyBase {
protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void ApplyCouponFilter();

    bool onlyWithoutCoupons_ = false;
};

/// Keys: 0 patient, 1 day of the new visit, 2 its cell, 3 the visit itself (never listed).
class TfWyborSkierowaniaPacjenta : public TfWyborWizytyBase {
protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void ApplyFilter();
};
