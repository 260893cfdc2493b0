// The payer's referral for spa treatment or spa rehabilitation: interview, examination by body system, diagnoses,
// results and the proposed kind of spa and service, with the guardian, the school and the vaccinations of a child.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;
class TtvCheckBox;

class TfSkierowanieSanatorium : public TfSkierowanieBase {
public:
    TfSkierowanieSanatorium();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void AfterStart() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    bool IsChild() const;
    void ShowPerformedOnly(bool performedOnly);
    ui::Element Examination();
    ui::Element Proposal();

    Detail vaccinations_{"dsetSzczepienia"};
    Detail stays_{"dsetPobytyUzdr"};
    bool performedOnly_ = false;
    TtvCheckBox* performedBox_ = nullptr;
    MemoEdit* justification_ = nullptr;
};
