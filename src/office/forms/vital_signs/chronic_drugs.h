// What the patient takes constantly, from his earlier prescriptions, and the vital signs of his earlier visits.
// Key 0 of both: the patient.
#pragma once

#include "forms/base/browse_form.h"

/// Each drug once, with the dosage of its latest prescription line.
class TfDaneMedLekiStale : public TfABFDSetsDict {
protected:
    void Build() override;
};

class TfHistoriaBadanFiz : public TfABFDSetsDict {
protected:
    void Build() override;
};
