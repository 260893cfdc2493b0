// The ready-made packages of services, which contracts copy: their catalogue, the services of the chosen one below
// it, and the dialog of one package.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

/// The catalogue's own action that its activity offers.
namespace packages_tag {
inline constexpr int kCopy = 1;
} // namespace packages_tag

class TfKomKatalogPakietow : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Katalog pakietów usług"; }
    QString GetSelectionTitle() override;
    bool IsActivityCallEnabled(int code) override;

    void CopyPackage();

private:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
    bool CanEdit() const;
};

/// Key 0 is the package. It only shows.
class TfKomKatalogPakietow_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Usługi"; }

private:
    void Build() override;
};

/// Key 0 is the package; for a new one key 1 may name the package that it copies.
class TfKomPakiet : public TfABFDSetsDlg {
public:
    Dataset& Positions() { return positions_; }
    void AddServices();

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;

    void CopyPackage(int packageId);
    void AddService(int serviceId);
    void ImportPositions();
    /// The patient's share follows the price, and the percent and the amount follow each other.
    void ShareChanged(const QString& changed);

    Detail positions_{"dsetPozycje"};
    bool sharing_ = false;
};
