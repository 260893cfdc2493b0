// The referral for up to five rehabilitation procedures, each with its count or time, parameters and part of the
// body, which the doctor may fill from a scheme.
#pragma once

#include "referrals/forms/referral_editor.h"

class TtvTouchComboGlowButton;

class TfSkierowanieRehab : public TfSkierowanieBase {
public:
    static constexpr int kSlots = 5;

    TfSkierowanieRehab();

    std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format) override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void NewDataDefaults() override;
    void ValidateKind() override;

private:
    void ChooseProcedures();
    void FillSlot(int id, bool replacing);
    void RemoveProcedure();
    void ChooseScheme(int scheme);
    void LoadSchemeList(int chosen);
    void OpenSchemeEditor(int scheme);
    void DeleteScheme();
    QString Entries();

    Detail procedures_{"dsetZabiegi"};
    TtvTouchComboGlowButton* schemes_ = nullptr;
};
