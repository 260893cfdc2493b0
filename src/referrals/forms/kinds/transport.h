// The orders for sanitary transport: the ordinary one, and the request of primary care for more than 120 km.
#pragma once

#include "referrals/forms/referral_editor.h"

class TfSkierowanieTransport : public TfSkierowanieBase {
public:
    TfSkierowanieTransport();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;
};

class TfSkierowanieTransportPoz : public TfSkierowanieBase {
public:
    TfSkierowanieTransportPoz();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    void ChooseApplicant();
};

namespace TPF_Skierowania_FunDod {

/// The clinic's own address and the patient's, as the places that a transport usually starts from or goes to.
QStringList TransportAddresses(int patient);
/// Puts an institution, with its address, into the field; nothing when the user cancels.
void ChooseInstitutionAddress(TfBFDSets& form, const QString& field);

} // namespace TPF_Skierowania_FunDod
