// One package of the Pharmindex database: its description (parameter 0), the generics of the same active substances
// (1) or the packages refunded for the same illness (2). Key 0: the package. The description's sections are stored in
// the vendor's protected form and are read through its library. A double click on a generic closes the window with that
// product as its result value.
#pragma once

#include "forms/base/dialog_form.h"

class DrugDatabaseLibrary;

class TfPharmindex_aux : public TfABFDSetsDlg {
public:
    enum Mode { kDescription = 0, kGenerics = 1, kSameIllness = 2 };

    /// The text of the description: category, price, refunds, then the sections that the library makes readable.
    static QString DescriptionText(const DataRow& package, const std::vector<DataRow>& refunds,
                                   DrugDatabaseLibrary& library);

protected:
    void Build() override;
    QString GetFormCaption() override;

private:
    void Opened();
    void Pick();

    DrugDatabaseLibrary* library_ = nullptr;
    Dataset refunds_{"refunds"};
    Dataset generics_{"generics"};
    Dataset sameIllness_{"sameIllness"};
    QString description_;
    QString header_;
};

/// The one window of the program; a second call while it is open does nothing.
void ShowPharmindexDrugDescription(const Variant& package, int mode);
/// Turns the open window to another package.
void LocatePharmindexDescription(const Variant& package);
