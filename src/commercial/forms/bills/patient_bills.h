// The bills, invoices and corrections issued to patients for commercial visits; from here a document is viewed or
// corrected.
#pragma once

#include "forms/base/browse_form.h"

/// The browse's own actions, which its activity offers.
namespace patient_bills_tag {
inline constexpr int kData = 1;
inline constexpr int kCorrection = 2;
} // namespace patient_bills_tag

class TfKomPrzegladRachunkowPac : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Przegląd rachunków pacjentów"; }
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void ShowDocument();
    void Correct();
};
