// One drug line of a saved prescription: its packages, amount, dosage, administration and flags. Key 0 is the line;
// parameter 1 means a prescription without a visit.
#pragma once

#include "forms/base/dialog_form.h"

class TfPrzepisanyLek : public TfABFDSetsDlg {
protected:
    void Build() override;
    void Validate() override;
    void AfterAccept() override;

private:
    bool IsCompounded() const;
    /// Without a visit a user who may not prescribe so changes only the amounts and two flags.
    bool MayChangeAll() const;
    void InsertAmountInWords();
    void AmountChanged();
};
