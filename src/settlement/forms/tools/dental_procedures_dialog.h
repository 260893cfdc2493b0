// Completing the ICD-9 procedures of the dental visits selected in the visits browse, or of all that it shows.
#pragma once

#include "settlement/forms/tools/bulk_change_dialog.h"

class TfUzupelnijICD9 : public TfZbiorczaZmianaBase {
protected:
    void Build() override;
    void Accept() override;
};
