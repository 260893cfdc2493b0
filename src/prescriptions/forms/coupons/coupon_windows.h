// The registration's windows of the payer's coupons: printing free and personalised ones, registering the numbers
// that patients bring, and cancelling or restoring one.
#pragma once

#include "forms/base/dialog_form.h"
#include "patients/logic/coupon_settings.h"

#include <array>
#include <memory>

class TtvSluComboBox;
struct TBryRunningActivity;

/// Checks the card in the reader against the patient (0: blank free coupons) and opens the print window.
void PrintPatientCoupons(TBryRunningActivity& activity, int patient);

/// Keys: 0 the patient, 0 for none; 1 the number and 2 the duplicate number of a card read for him.
class TfKuponWydruk : public TfABFDSetsDlg {
public:
    TfKuponWydruk();
    ~TfKuponWydruk() override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    int Patient() const { return GetKeyValue(0).AsInt(); }
    QString CardNumber() const { return Patient() == 0 ? QString() : GetKeyValue(1).AsString(); }
    ui::Element KindGroup(int kind, const QString& caption);
    void UnitChanged(bool doctorChanged);
    void Print();

    std::array<std::unique_ptr<TKuponUstawienia>, 3> settings_;
    TtvSluComboBox* units_ = nullptr;
    TtvSluComboBox* contracts_ = nullptr;
};

/// Key 0 is the patient; the result value is the patient to whom the last coupon went.
class TfKuponRejestracja : public TfABFDSetsDlg {
protected:
    void Build() override;

private:
    void Register();
    QString PatientLine() const;

    int patient_ = 0;
    bool registered_ = false;
    QString status_;
};

/// Parameter 0 cancels coupons, 1 restores them.
class TfKuponAnulowaniePrzywracanie : public TfABFDSetsDlg {
protected:
    void Build() override;

private:
    void Confirm();

    QString status_;
};
