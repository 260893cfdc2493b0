// Raising the version of many visits at once, so that the services export sends them again: those selected in the
// visits browse, or every visit that its filter gives.
#pragma once

#include "settlement/forms/tools/bulk_change_dialog.h"

class TfPodbijWersjeWizyty : public TfZbiorczaZmianaBase {
protected:
    void Build() override;
    void Accept() override;
};
