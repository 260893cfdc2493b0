// The positions of the drug purchase invoices, to choose the one whose drug a position gives.
#pragma once

#include "forms/base/browse_form.h"

/// A choice gives the invoice's NIP, its number and the position's number.
class TfSluFakturyZakPozycje : public TfABFDSetsDict {
protected:
    void Build() override;
    void ActChoiceExecute() override;
};
