// The choosers of drugs from the clinic's own prescriptions: the patient's history, the drugs that the user has
// prescribed before, and the patient's chronic drugs.
#pragma once

#include "prescriptions/forms/drugs/drug_chooser.h"

/// A whole earlier line, dosage and packages included; grouped, the latest line of each drug.
class TfLekiHistoria : public TfLekiBase {
protected:
    void Build() override;
    void qbldrMainApply() override;
    QString NameFilterField() const override { return "_U_l.nazwa__LIKE"; }
    void FillDrug(const DataRow& row, TLek& drug) override;
};

class TfLekiPreferowane : public TfLekiBase {
protected:
    void Build() override;
    void qbldrMainApply() override;
    QString NameFilterField() const override { return {}; }
    void FillDrug(const DataRow& row, TLek& drug) override;

private:
    void ChooseFromDictionary();
};

/// Several at once go to OnDrugsChosen.
class TfLekiStale : public TfLekiBase {
protected:
    void Build() override;
    void FillDrug(const DataRow& row, TLek& drug) override;

private:
    void PrescribeSelected();
    void EndSelected();
};
