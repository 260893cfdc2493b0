// The referral to a laboratory for a list of tests, which the doctor may fill from a scheme of her own or a shared one,
// and the editor of such a scheme.
#pragma once

#include "referrals/forms/referral_editor.h"

class MemoEdit;
class TtvTouchComboGlowButton;

class TfSkierowanieBadanieLab : public TfSkierowanieBase {
public:
    TfSkierowanieBadanieLab();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    void AddTests();
    void AddTest(int test);
    void RemoveTest();
    void RecomputeRecommendations();
    void ChooseScheme(int scheme);
    void LoadSchemeList(int chosen);
    void OpenSchemeEditor(int scheme);
    void DeleteScheme();
    void ExecutionsChanged();

    Detail tests_{"dsetBadania"};
    TtvTouchComboGlowButton* schemes_ = nullptr;
    MemoEdit* recommendations_ = nullptr;
};
