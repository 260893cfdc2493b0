// "Wynik weryfikacji": for one care episode, the internal check of the services message and the payer's answers to
// its exports, by phase and weight, each on its tab.
#pragma once

#include "forms/base/dialog_form.h"

/// The window's own action that its activity offers.
namespace verification_tag {
inline constexpr int kRefresh = 1;
} // namespace verification_tag

class TfRN_WynWeryf : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Wynik weryfikacji"; }
    bool HasOwnAcceptButtons() const override { return true; }
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

    /// "Odśwież": the check and the answers read again.
    void RefreshResults();
    /// The text of tab `index` (0: the internal check).
    const QString& TabText(int index) const { return texts_[index]; }
    const QString& StatusLine() const { return status_; }
    const QString& VersionLine() const { return versions_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    static constexpr int kTabs = 7;
    QString texts_[kTabs];
    QString status_;
    QString versions_;
};
