// One settlement position: its contract, period, product and unit, multiplicity, dates, insurance basis and the data of
// the special kinds of service. Every edit goes into the dialog's own position row, whose recalculation fills the
// columns that depend on it. Opened on the caller's dataset (the positions of a visit form) it only posts there; else it reads
// and writes the position itself, or shows an archived version read-only.
//
// Keys: 0 the position, 1 the default cell, 2 the visit's end, 3 bulk for the selected visits, 4 the archived version,
// 5 the visit. Extras as the activities fill them (PositionExtra).
#pragma once

#include "forms/base/dialog_form.h"

#include <QDate>

#include <memory>

class TtvSluEdit;
class TtvSluComboBox;
class ps_rozliczenia;

class TfROZLRozliczenie_aux : public TfABFDSetsDlg {
public:
    enum PositionExtra {
        kId,
        kYear,
        kVisitStart,
        kCell,
        kPatient,
        kDefaultContract,
        kDefaultProduct,
        kDefaultDistinguisher,
        kDefaultUnit,
        kJgpUnit,
        kGrouperVersion,
        kJgpTariff,
        kJgpExtraTariff,
        kDefaultMethod,
        kToothPlace,
        kToothSurfaces,
        kActualMultiplicity,
        kVisitBulkByDates,
        kLifeSaving,
        /// The visits of a bulk selection (key 3): "visit^patient^date" joined by "|".
        kSelectedVisits,
    };

    TfROZLRozliczenie_aux();
    ~TfROZLRozliczenie_aux() override;

    bool IsArchive() const { return archive_; }
    QString GetFormTitle() override;
    /// The header tells that one accept writes several positions.
    HeaderScheme GetHeaderScheme() const override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void InitNewRecord() override;
    QString GetFormCaption() override;
    void Validate() override;
    void Correct() override;
    void ActDeleteExecute() override;
    void AfterAccept() override;
    void dsMainDataChange(::Field* field) override;

private:
    ps_rozliczenia& Edited() const { return *row_; }
    bool OnCallersData() const { return &Master() != &dsetMain; }
    void LoadPositionData();
    void FillRowObjectFromContext();
    void LoadPregnancyData();
    void ReopenLists();
    void SetPickerParams();
    void SetUnitParams();
    void ApplyReadOnly();
    void SavePosition(RowUpdate& change);
    /// Saves the position (or posts it into the caller's data) and starts a new record that copies it, without its
    /// id, statuses, versions, export and audit columns.
    void ApplyRowObject();
    void CopyIntoNewRecord();
    void AcceptAndCopy();
    /// The next dental position may start at its place.
    void AfterCopy();
    /// One position for each day chosen in the calendar.
    void AddByDates();
    /// A position of one day counts that day once, whatever its schema would make of a longer period.
    void CountOneDay();
    /// On the caller's positions: the edited record takes the first chosen day, and each further day a copy of it.
    void ExpandOverDates();
    void InsertForEachEntry(Dataset& record);

    // position_dialog_layout.cpp
    QString PregnancyText() const;
    ui::Element Layout();
    ui::Element MainPanel();
    ui::Element DentalPage(Action& clearSurfaces);
    ui::Element JgpPage(Action& tariff);
    ui::Element AosPage();
    ui::Element DocumentsPage();
    ui::Element SignaturesPage();
    /// `first`, the field that a new row is typed into first.
    ui::Element ListPage(Dataset& list, const QString& first, const QString& add, const QString& remove,
                         ui::Element grid);
    // position_dialog_pages.cpp
    ui::Element DialysisPage();
    ui::Element CarePage();
    ui::Element DrugProgrammePage();
    ui::Element InvoicesPage();
    /// Adds the drug purchase-invoice position that the user picks.
    void AddInvoicePosition();
    ui::Element TechnicalPanel();

    std::unique_ptr<ps_rozliczenia> row_;
    Detail documents_{"dsetDokDod"};
    Detail signatures_{"dsetSygn"};
    Detail invoices_{"dsetFaktZak"};
    TtvSluEdit* products_ = nullptr;
    TtvSluEdit* units_ = nullptr;
    TtvSluEdit* euDocuments_ = nullptr;
    TtvSluEdit* decisions_ = nullptr;
    TtvSluEdit* entitlements_ = nullptr;
    bool archive_ = false;
    bool barred_ = false;
    /// While the row is copied into a fresh record, which then gets none of the defaults of a new one.
    bool copyingRow_ = false;
    bool accepted_ = false;
    /// One position for each selected visit, at least two.
    bool bulkSelection_ = false;
    void LoadBulkSelection();
    struct BulkEntry {
        Variant visit;
        Variant patient;
        QDate date;
    };
    /// The positions that one accept of a bulk mode writes.
    std::vector<BulkEntry> bulkList_;
    QDate dueDate_;
    int pregnancyWeek_ = 0;
};
