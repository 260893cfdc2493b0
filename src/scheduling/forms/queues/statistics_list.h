// The monthly statistics of the queue that is selected above. Key 0 is the queue.
#pragma once

#include "forms/base/browse_form.h"

class TfKol_PrzegladStatystyk_aux : public TfABFDSetsBrw {
public:
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
};
