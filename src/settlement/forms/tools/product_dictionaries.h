// The contract and unit products of the settlement year: the contract products' PKWiU code and unit of measure are
// kept here, the rest comes with the payer's dictionaries.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

/// The contract products that the year's plan uses. Key 0: the year.
class TfROZLEdycjaSluProdKontr : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
    /// The rows are kept together and saved with one accept.
    void dsMainStateChange() override {}

private:
    void ProductChosen();
};

/// The unit products of the year, to look through. Key 0: the year.
class TfROZLEdycjaSluProdJedn : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
};
