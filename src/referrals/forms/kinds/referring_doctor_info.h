// The specialist's information for the doctor who referred the patient: the diagnosis, the service given, the tests
// done and guidance on diagnostics, drugs and the rest.
#pragma once

#include "referrals/forms/referral_editor.h"

#include <map>

class MemoEdit;

class TfSkierowanieInfoDlaLekKier : public TfSkierowanieBase {
public:
    TfSkierowanieInfoDlaLekKier();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    Detail labResults_{"dsetBadaniaLab"};
    Detail diagnosticResults_{"dsetBadaniaDiag"};
    std::map<QString, MemoEdit*> memos_;
};
