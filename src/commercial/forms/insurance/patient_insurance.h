// The contract packages of which a patient is a beneficiary. Key 0 is the patient; the master row only carries the
// state of the edit, and the host accepts the form with its own data.
#pragma once

#include "forms/base/dialog_form.h"

class TtvSluComboBox;

class TfPacUbezpieczenieKom : public TfABFDSetsDlg {
public:
    Detail dsetUbezpieczenia{"dsetUbezpieczenia"};

private:
    void Build() override;
    void Validate() override;
    ui::Element Details();

    void ContractChosen();
    void OfferItemsOfContract();
    void RefuseDuplicate(const Error& error, UpdateKind kind);

    TtvSluComboBox* cmbPakiet_ = nullptr;
    TtvSluComboBox* cmbBeneficjent_ = nullptr;
};
