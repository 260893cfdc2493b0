// Which open referral a new result answers. The result value is the referral, null for a result without one, and
// unassigned when the dialog was left. Key 0 is the patient.
#pragma once

#include "forms/base/dialog_form.h"

class TfWyborSkierowaniaBase : public TfABFDSetsDlg {
public:
    TfWyborSkierowaniaBase();

    Action& actOznaczNieaktualne;
    Action& actBezSkierowania;

protected:
    /// The patient's (:idpac) referrals of one kind with status "W".
    void BuildChooser(const QString& sql, const ui::Element& grid);
    void ActChoiceExecute() override;
};

class TfWyborSkierowaniaBadanieDiag : public TfWyborSkierowaniaBase {
    void Build() override;
};

class TfWyborSkierowaniaBadanieLab : public TfWyborSkierowaniaBase {
    void Build() override;
};
