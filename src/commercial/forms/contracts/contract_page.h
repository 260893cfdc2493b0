// One version of a contract, the base contract or an annex, as a page of the contract's window: its general data
// and a tab for each of its packages. Key 0 is the version, empty for a new one. A signed version changes only in
// its contact persons and the further services of its packages.
#pragma once

#include "forms/base/dialog_form.h"
#include "platform/ui/tab_set.h"

class QTabWidget;
class TfKomPakietUmowy;

class TfKomUmowa : public TfABFDSetsDlg {
public:
    /// A new version: the base contract for `annex` 0, else that annex of `baseId`; `sourceId` is the version whose
    /// contractor and packages it copies, 0 for none.
    void InitNew(int annex, int baseId, int sourceId);
    /// All the rules of saving and, for a version being signed, of signing. Shows the tab of what is wrong.
    void ValidateContract();
    /// Writes the version and its packages, inside the window's transaction.
    void Save();

    int PackageCount() const { return packages_.Count(); }
    TfKomPakietUmowy* PackageForm(int index) const;
    bool IsAnnex() const { return Field("nr_aneksu").AsInt() > 0; }
    bool IsOffer() const { return Field("status") == "O"; }
    int ContractId() const { return Field("id_umowy").AsInt(); }

private:
    void Build() override;
    ui::Element GeneralData();
    ui::Element Party(const QString& prefix, const QString& idField, const QString& label);
    void AfterStart() override;
    void InitNewRecord() override;
    bool HoldsChanges() override;
    void Correct() override;

    void LoadPackages();
    /// `sourceId` is the package of another version that a new one copies.
    TfKomPakietUmowy& AddPackagePage(int packageDataId, int sourceId = 0);
    void AddPackage();
    void ClosePackage(int index);
    void ContractorChanged(const QString& prefix, const QString& idField);
    void StatusChanged();
    bool CanEdit() const { return Allows(Op::Edit); }
    bool IsContractor() const { return Field("rodzaj") == "K"; }
    void ShowGeneral();

    QTabWidget* pages_ = nullptr;
    ui::TabSet packages_;
    /// The packages closed on the page, deleted when it is saved.
    std::vector<int> closed_;
    /// The status as the version was read.
    QString readStatus_;
    bool filling_ = false;
};
