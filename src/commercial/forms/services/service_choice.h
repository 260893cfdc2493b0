// The panel from which a commercial service is chosen: from the price list of a cell and day, or from a contract's
// package. Hosts embed it with Op::Refresh | Op::Choice.
#pragma once

#include "commercial/logic/chosen_service.h"
#include "commercial/logic/contracts.h"
#include "forms/base/dialog_form.h"

class TtvComboBox;
class TtvCustomEdit;
class TtvDateTimePicker;
class TtvSluEdit;

/// The setters raise none of the events, and any number of them cost one refresh of the list.
class TfTerWyborUslugi : public TfABFDSetsDlg {
public:
    QDate GetServiceDate() const;
    /// An invalid date is today.
    void SetServiceDate(QDate date);
    void SetDateReadOnly(bool readOnly) { dateReadOnly_ = readOnly; }

    QString GetKomorka() const;
    void SetKomorka(const QString& cell);
    void SetKomorkaReadOnly(bool readOnly) { cellReadOnly_ = readOnly; }
    /// Offers only the cells of this member of staff.
    void SetKomorkaPersonelFilter(const QString& resource);

    /// 0 for none.
    int PatientId() const { return patientId_; }
    /// Selects the patient's contract, if there is one.
    void SetPatient(int patientId);

    Event<void(const TWybranaUsluga&)> OnServiceChosen;
    Event<void()> OnDateChange;
    Event<void()> OnKomorkaChange;

private:
    void Build() override;
    void ActChoiceExecute() override;
    ui::Element Filters();

    void DateChanged();
    void ContractChanged();
    void LoadContracts();
    void RefreshContracts();
    void RefreshPackages(int preferredPackageId = 0);
    const TUmowa* ChosenContract() const;
    const TPakietUmowy* ChosenPackage() const;
    void BuildQuery();

    int patientId_ = 0;
    bool dateReadOnly_ = false;
    bool cellReadOnly_ = false;
    /// Those of all contractors that are in force on `contractsDate_`.
    std::vector<TUmowa> contracts_;
    QDate contractsDate_;

    TtvSluEdit* edKomorka_ = nullptr;
    TtvDateTimePicker* edData_ = nullptr;
    TtvSluEdit* edKontrahent_ = nullptr;
    TtvComboBox* cmbUmowa_ = nullptr;
    TtvComboBox* cmbPakiet_ = nullptr;
    TtvSluEdit* edZakres_ = nullptr;
    TtvCustomEdit* edUsluga_ = nullptr;
    Timer filterTimer_{*this, 500, [this] { RefreshData(); }};
};
