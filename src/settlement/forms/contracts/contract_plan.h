// The plan of one contract version, month by month, and below it the cells that carry out the chosen row. Keys: year,
// contract number, annex number, and 1 for the current version or 0 for an archived one.
#pragma once

#include "forms/base/browse_form.h"
#include "platform/ui/grid/grid.h"

/// The plan of a contract version, also shown under the contract catalogue. Parameters: the year as rok1 and rok2,
/// the number as nr1 and nr2, the annex as aneks, and akt1 and akt2, 1 for the current version.
extern const char* const kPlanOfVersion;

/// Ties the plan's parameters to the form's keys 0 to 3: year, number, annex and 1 for the current version.
void LinkPlanOfVersion(FormQuery query);

/// The months of a plan, with their value; prices and values only for those who may see them.
ui::Grid PlanGrid(Dataset& plan, bool prices);

class TfROZLPlanUmowy : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
};

class TfROZLPlanUmowy_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Miejsca realizacji"; }

protected:
    void Build() override;

private:
    Dataset units_{"units"};
    DataSource unitsSource_{&units_};
};
