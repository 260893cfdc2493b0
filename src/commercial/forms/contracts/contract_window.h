// The window of one contract: its base contract, its annexes and, for a closed signed contract, its beneficiaries,
// each on a tab whose page is made, and its rows read, when it is first shown. Keys: 0 the base contract, empty for a
// new one; 1 the version to show first or, for a new contract, the one that it copies. Everything is saved together,
// in one transaction.
#pragma once

#include "forms/base/dialog_form.h"
#include "platform/ui/tab_set.h"

class TfKomBeneficjenciUmowy;
class TfKomUmowa;

namespace contract_window_tag {
inline constexpr int kSign = 1;
inline constexpr int kTerminate = 2;
inline constexpr int kAddAnnex = 3;
inline constexpr int kDelete = 4;
} // namespace contract_window_tag

class TfKomUmowaZbiorcza : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;

    TfKomUmowa* ShownVersion() const;
    /// Null until the beneficiaries' tab is first shown.
    TfKomBeneficjenciUmowy* Beneficiaries() const;

private:
    struct Version {
        int id = 0;
        int number = 0;
        bool offer = true;
        bool closed = false;
        bool terminated = false;
        /// The version whose contractor and packages a new one copies, 0 for none.
        int source = 0;
    };

    void Build() override;
    void AfterStart() override;
    void Validate() override;
    void AfterAccept() override;
    ui::Element StandardButtons() override;

    void ReadWindow();
    void RefreshWindow();
    /// Turns to the tab, making its page first.
    void ShowTab(int index);
    void MakePage(int index);
    void MakeVersionPage(int index, const Version& version);
    void MakeBeneficiariesPage(int index);
    QString TabTitle(int index) const;
    std::vector<TfKomUmowa*> VersionPages() const;
    void SaveAll();
    void CancelWindow();

    void Sign();
    void Terminate();
    void AddAnnex();
    void DeleteVersion();
    bool IsEditing() { return Master().Editing() || datamgrMain.IsModified(); }
    const Version* ShownEntry() const;
    const Version* Base() const { return versions_.empty() ? nullptr : &versions_.front(); }

    ui::TabSet tabs_;
    std::vector<Version> versions_;
    /// The tab to show again when the window is read anew: a version's id, -1 for the beneficiaries.
    int remembered_ = 0;
};
