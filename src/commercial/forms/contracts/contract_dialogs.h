// The small dialogs of the contract window: terminating a signed version, and choosing what a new annex copies.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

/// Key 0 is the version.
class TfKomRozwiazanieUmowy : public TfABFDSetsDlg {
public:
    /// True when the termination was saved.
    static bool Execute(int contractId);

private:
    void Build() override;
    ui::Element StandardButtons() override;
    bool HoldsChanges() override { return false; }
    void Validate() override;
    void AfterAccept() override;
    bool IsAnnex() const { return Field("nr_aneksu").AsInt() > 0; }
};

/// Key 0 is the base contract. The result is the chosen version, or 0 for an empty annex.
class TfKomWyborAneksu : public TfABFDSetsBrw {
public:
    /// Nothing when the user leaves.
    static std::optional<int> ChooseAnnex(int baseId);

private:
    void Build() override;
    ui::Element StandardButtons() override;
    void Choose(int contractId);
};
