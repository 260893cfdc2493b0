// The chooser of the BAZYL drug file: PODSTAW.DBF of the configured folder, read once and filtered in memory, or its
// copy in the table bazyl where the installation keeps one.
#pragma once

#include "prescriptions/forms/drugs/drug_chooser.h"

class TfLekiBazyl : public TfLekiBase {
public:
    TfLekiBazyl();
    ~TfLekiBazyl() override;

    /// A package text "30 TABL." holds 30 of "tabl.": only tablets, capsules and ampoules are counted.
    static void TakeUnitFromPackage(TLek& drug);

protected:
    void Build() override;
    void datamgrMainOpenData() override;
    void FillDrug(const DataRow& row, TLek& drug) override;

private:
    struct Package;

    void ReadFile();
    void ShowFiltered();
    bool FromFile() const { return !buffered_; }

    bool buffered_ = false;
    QString folder_;
    std::optional<std::vector<Package>> packages_;
};
