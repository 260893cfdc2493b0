// The contracts with the payer of the settlement year, as its messages delivered them, with the plan of the chosen
// one below. Key 0 is the year.
#pragma once

#include "forms/base/browse_form.h"

class TfROZLKatalogUmow : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;
};

/// The plan of the contract version chosen above: the current one, or one that an annex replaced.
class TfROZLKatalogUmow_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
};
