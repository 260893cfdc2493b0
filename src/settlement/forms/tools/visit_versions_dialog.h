// Raising the version of many visits at once, so that the services export sends them again: those selected in the
// visits browse, or every visit that its filter gives.
#pragma once

#include "forms/base/dialog_form.h"
#include "platform/postgres/statement.h"

#include <optional>

/// Key 0: the ids of the selected visits (a list); key 1: the browse's statement (a handle), when it gave one.
class TfPodbijWersjeWizyty : public TfABFDSetsDlg {
protected:
    void Build() override;

private:
    void Raise();
};
