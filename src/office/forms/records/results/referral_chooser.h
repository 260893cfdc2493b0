// Which open referral for tests a new result answers (see TfWyborSkierowaniaBase).
#pragma once

#include "office/forms/medical_data/referral_choosers.h"

class TfWyborSkierowaniaBadanieDiag : public TfWyborSkierowaniaBase {
    void Build() override;
};

class TfWyborSkierowaniaBadanieLab : public TfWyborSkierowaniaBase {
    void Build() override;
};
