// The payer's lines of how many declarations it pays for, per contract, month and service, of the settlement year
// (key 0; key 1 the month to start with), with the statistical breakdown of the chosen line below.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;

class TfDEKLRachunkiDeklPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

protected:
    void Build() override;
    void qbldrMainApply() override;

private:
    DataGrid* grid_ = nullptr;
};

/// Key 0 is the line.
class TfDEKLRachStatDeklPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Statystyczne rozbicie pozycji rachunku na grupy analityczne"; }

protected:
    void Build() override;
};
