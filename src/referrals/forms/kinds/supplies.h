// The orders for orthopaedic devices and auxiliary supplies, once or every month, printed on the payer's forms.
#pragma once

#include "referrals/forms/referral_editor.h"

class TfSkierowanieZaopatrzenie : public TfSkierowanieBase {
public:
    TfSkierowanieZaopatrzenie();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    bool settingDysfunction_ = false;
};

class TfSkierowanieZaopatrzenieMies : public TfSkierowanieBase {
public:
    TfSkierowanieZaopatrzenieMies();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;
    void SaveKindRows(int referral, bool inserted) override;
};

namespace TPF_Skierowania_FunDod {

/// The fields of the months, from January.
const QStringList& MonthFields();
/// "marzec, listopad"; empty when none is ticked.
QString MonthList(const std::vector<bool>& months);

} // namespace TPF_Skierowania_FunDod
