// One settlement position: its contract, period, product and unit, multiplicity, dates, insurance basis and the data of
// the special kinds of service. Every edit goes into the dialog's own position row, whose recalculation fills the
// columns that depend on it. Opened on the caller's dataset (the positions of a visit form) it only posts there; else
// it reads and writes the position itself, or shows an archived version read-only.
//
//     ShowModalEx<TfROZLRozliczenie_aux>(PositionOpening{.position = id, .year = 2012, ...}.For(Op::Refresh, allow));
#pragma once

#include "forms/base/dialog_form.h"

#include <QDate>

#include <memory>
#include <optional>
#include <vector>

class TtvSluEdit;
class TtvSluComboBox;
class ps_rozliczenia;

/// What the position dialog is opened with; what the caller does not know stays empty.
struct PositionOpening {
    /// One visit of a bulk selection.
    struct Visit {
        int visit = 0;
        int patient = 0;
        QDate date;
        /// When the visit ended; empty while it is open.
        Variant end = {};
    };
    /// What a new position of the default cell starts with.
    struct Defaults {
        Variant cell, contract, product, distinguisher, unit, method;
    };
    /// A new position for a JGP group that the grouper chose.
    struct Jgp {
        Variant unit, grouperVersion, tariff, extraTariff;
    };

    Variant position;
    /// Its archived version, shown read-only.
    Variant archivedVersion;
    Variant visit;
    Variant year;
    Variant visitStart;
    Variant visitEnd;
    Variant patient;
    Variant cell;
    Defaults defaults = {};
    Jgp jgp = {};
    Variant toothPlace;
    Variant toothSurfaces;
    Variant actualMultiplicity;
    /// The visit itself was added for several dates.
    bool visitBulkByDates = false;
    /// "T" or "N"; "N" when not given.
    Variant lifeSaving;
    /// With two or more, one accept writes a position for each of them; those without a patient or a date are left out.
    std::vector<Visit> selectedVisits = {};

    /// The opening of the dialog: its keys are the position and the archived version, and the rest travels whole.
    /// With `callers` the dialog edits the caller's rows.
    Opening For(Op start, Operations allow, Dataset* callers = nullptr) const;
};

class TfROZLRozliczenie_aux : public TfABFDSetsDlg {
public:
    TfROZLRozliczenie_aux();
    ~TfROZLRozliczenie_aux() override;

    bool IsArchive() const { return archive_; }
    /// What the dialog was opened with.
    const PositionOpening& OpenedWith() { return Given(); }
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
    void ConfirmDelete() override;
    void ActAcceptExecute() override;
    void AfterAccept() override;
    void dsMainDataChange(::Field* field) override;

private:
    ps_rozliczenia& Edited() const { return *row_; }
    PositionOpening& Given();
    bool OnCallersData() const { return &Master() != &dsetMain; }
    void LoadPositionData();
    void FillRowObjectFromContext();
    /// The pickers of the insurance documents list those of the patient.
    void ListDocumentsOf(const QString& patient);
    /// Once a set is written the record shows its last position: the document pickers list that patient's documents
    /// before the record is shown again, so that the documents it names are looked up once. Unwritten, they stay.
    void ShowDocumentsOfTheSet(bool written);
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
    /// The accept ends with the position or the set that an earlier one wrote, whose last position the record takes.
    void TakeWrittenSet(Dataset& record);
    void EndSet();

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
    /// The accept under way has added the position that it shows next.
    bool added_ = false;
    /// One position for each selected visit, at least two.
    bool bulkSelection_ = false;
    void LoadBulkSelection();
    /// The positions that one accept of a bulk mode writes.
    std::vector<PositionOpening::Visit> bulkList_;
    /// The ids of the new position or the set that the last accept wrote, in its order, and whether its transaction
    /// was rolled back.
    std::vector<int> setWritten_;
    bool setRolledBack_ = false;
    /// The last accept lost its commit and the server could not say whether it was stored.
    bool unconfirmed_ = false;
    /// The last position that it wrote, found stored, for the accept under way.
    int earlierSet_ = 0;
    /// The patient of the set's last position while the record's controls wait for it.
    int documentsFor_ = 0;
    std::optional<PositionOpening> given_;
    QDate dueDate_;
    int pregnancyWeek_ = 0;
};
