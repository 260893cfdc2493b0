// The primary-care consultations of the settlement year (key 0) behind a report: the visits of kind "P" that ended
// in the month (key 1, else the current one) under the contract (key 2, else any).
#pragma once

#include "forms/base/browse_form.h"

class TfDEKLPoradyPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;

protected:
    void Build() override;
    void qbldrMainApply() override;
};
