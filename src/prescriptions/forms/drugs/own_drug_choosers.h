// The choosers of the clinic's own drugs and of its compounded drugs, both kept in lek.
#pragma once

#include "prescriptions/forms/drugs/drug_chooser.h"

class TfLekiWlasne : public TfLekiBase {
protected:
    void Build() override;
    QString NameFilterField() const override { return {}; }
    void FillDrug(const DataRow& row, TLek& drug) override;
};

/// Parameter 0: only those that the user has prescribed; 1: all, without the dictionary's button; else all.
class TfLekiRecepturowe : public TfLekiBase {
public:
    enum Mode { kUsersOwn = 0, kWithoutDictionary = 1 };

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    QString NameFilterField() const override { return "_U_l.nazwa__LIKE"; }
    void FillDrug(const DataRow& row, TLek& drug) override;

private:
    void ChooseFromDictionary();
};
