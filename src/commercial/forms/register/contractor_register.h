// "Rejestr kontrahentów": the firms and institutions that sign contracts, pay for them and receive the bills. The
// contractor dialog below it shows and edits the current one.
#pragma once

#include "forms/base/browse_form.h"

class TfKomRejestrKontrahentow : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Rejestr kontrahentów"; }
    QString GetSelectionTitle() override;

private:
    void Build() override;
};
