// A patient's commercial services, with what was and is to be paid. Key 0 is the patient.
#pragma once

#include "forms/base/browse_form.h"

class TfTerHistoriaUslug : public TfABFDSetsBrw {
public:
    /// 0 for none.
    void SetPatient(int patientId);

private:
    void Build() override;
    void qbldrMainApply() override;
    void datamgrMainOpenData() override;
    ui::Element Filters();

    Decimal charged_;
    Decimal unpaid_;
};
