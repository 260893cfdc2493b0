// Moving the positions of the positions browse to a settlement agreement (umowa-ugoda) of the settlement year.
#pragma once

#include "settlement/forms/tools/bulk_change_dialog.h"

class TtvComboBox;

class TfUmowaUgodaZbiorczo : public TfZbiorczaZmianaBase {
protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void Accept() override;

private:
    void AgreementChanged();

    TtvComboBox* agreements_ = nullptr;
    TtvComboBox* distinguishers_ = nullptr;
};
