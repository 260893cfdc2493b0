// The plan of one contract version, month by month, and below it the cells that carry out the chosen row. Keys: year,
// contract number, annex number, and 1 for the current version or 0 for an archived one.
#pragma once

#include "forms/base/browse_form.h"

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
