// One package of one version of a contract: its price, its services with the patient's part and limits, and the
// further services that its beneficiaries buy at a discount. Key 0 is the package (id_upak), empty for a new one;
// key 1 the status of the version ("O" an offer, "P" signed). A signed version's package changes only in its
// further services.
#pragma once

#include "forms/base/dialog_form.h"

struct TPakietUmowy;

class TfKomPakietUmowy : public TfABFDSetsDlg {
public:
    bool CanEdit() const { return Allows(Op::Edit); }
    bool CanEditServices() const { return CanEdit() && ContractStatus() == "O"; }
    QString ContractStatus() const { return GetKeyValue(1).AsString(); }
    void SetContractStatus(const QString& status) { SetKeyValue(1, status); }
    QString Name() const { return Field("nazwa").AsString().trimmed(); }
    Dataset& Services() { return services_; }

    /// Everything of a package of another version.
    void CopyFromPackage(const TPakietUmowy& source);
    /// `earlierNames` are those of the version's packages on the tabs before this one.
    void ValidatePackage(const QStringList& earlierNames);
    void ValidateAdditionalServices();
    /// Writes the package into the version, as the package of that identity; inside the saving transaction.
    void Save(int contractId, int packageId);

private:
    void Build() override;
    void InitNewRecord() override;
    void Correct() override;

    void AddServices();
    void AddAdditionalServices();
    void CopyFromCatalogue();
    void Import(int kind);
    void FeeChanged(const QString& changed);
    void DiscountChanged(const QString& changed);

    Detail services_{"dsetUslugi"};
    Detail additional_{"dsetUslugiDod"};
    /// While rows are filled in by code, the patient's fee and the discount follow nothing.
    bool quiet_ = false;
};
