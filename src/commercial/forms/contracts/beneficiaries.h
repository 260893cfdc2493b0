// The patients whom a closed contract covers, each with the packages of the contract that it is entitled to; a
// beneficiary may bring sub-beneficiaries. Key 0 is the base contract: the list belongs to the whole family.
#pragma once

#include "data/dictionaries/dict_item.h"
#include "forms/base/browse_form.h"

class TfKomBeneficjenciUmowy : public TfABFDSetsBrw {
public:
    void ValidateBeneficiaries();
    /// Inside the window's transaction.
    void Save();

private:
    void Build() override;
    bool HoldsChanges() override { return changed_; }

    void AddBeneficiary();
    void AddSubBeneficiary();
    void RemoveBeneficiary();
    void Ticked(int package);
    /// Appends, or inserts before `before` (1-based, 0 for the end), and selects the person's row.
    void AddRow(const TDictItem& patient, const Variant& superior, int before);
    bool CanEdit() const { return Allows(Op::Edit); }
    static QString TickColumn(int package) { return QString("p%1").arg(package); }

    /// The family's packages that a signed version holds, which are the columns.
    std::vector<std::pair<int, QString>> packages_;
    bool changed_ = false;
    bool quiet_ = false;
};
