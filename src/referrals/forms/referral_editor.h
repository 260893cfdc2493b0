// The editor of one referral, order or certificate, whatever its kind. The referrals of a visit and the preview of a
// referral embed one, found by the kind's code:
//
//     if (const ReferralEditorFactory make = GetSkierowanieFormClass(kind)) {
//         TfSkierowanieBase& editor = *make().release(); // then Prepare, EmbedInto and Initiate, as ShowEmbedded does
//         editor.Print(editor.Kind().DefaultPrintFormat());
//     }
//
// Keys: 0 the referral (0 for a new one), 1 the visit, 2 the patient. A kind describes what it stores (its columns,
// named texts and check lists) and the frame saves it; saving alone skips the kind's checks, printing runs them.
#pragma once

#include "forms/base/dialog_form.h"
#include "forms/reports/report_base.h"
#include "platform/ui/grid/grid_column.h"
#include "referrals/logic/referral_kinds.h"

#include <functional>
#include <memory>

class TfrmSkierRozpoznania;

/// A named text of the referral (skier_teksty), shown in a field of the master.
struct ReferralText {
    QString field;
    QString code;
};

/// A list of the patient's records, each ticked when a row of `table` links it to the referral.
struct ReferralCheckList {
    Detail* list;
    /// skier_wyniki_badania_diag
    QString table;
    /// The column of the record's id, in the list and in the table.
    QString idColumn;
    /// czy_wybrany
    QString tickField = "czy_wybrany";
};

/// A list whose rows are what the referral asks for, such as its tests or procedures: each row is one row of
/// `table`, which is rewritten whole when the list has changed.
struct ReferralLinkList {
    Detail* list;
    /// skier_badania_lab
    QString table;
    /// Written from the list's fields of the same names.
    QStringList columns;
    /// Numbers the rows from 1 in the list's order, as skier_zabiegi_rehab.numer.
    QString ordinal = {};
};

/// What the frame stores of a kind.
struct ReferralRecord {
    /// skierowanie.nazwa of a new referral.
    QString name;
    /// Columns of skierowanie besides nr_umowy that the master holds under the same names.
    QStringList columns;
    std::vector<ReferralText> texts;
    std::vector<ReferralCheckList> checkLists;
    std::vector<ReferralLinkList> linkLists;
    /// A table with one row a referral of this kind, as skier_uzdr, whose columns the master holds by their names.
    QString detailTable = {};
    QStringList detailColumns = {};
};

class TfSkierowanieBase : public TfABFDSetsDlg {
public:
    explicit TfSkierowanieBase(const ReferralKind& kind);
    ~TfSkierowanieBase() override;

    const ReferralKind& Kind() const { return kind_; }
    int GetReferralId() const;
    int GetVisitId() const;
    int GetPatientId() const;
    void SetReferralId(int id);

    /// Saves with the kind's checks, then prints in that format. A refusal or a cancelled question prints nothing.
    void Print(PrintFormat format);
    /// Removes the stored referral with its rows and frees its coupon.
    void DeleteReferral();

    /// Its printout in that format; null for a format that the kind does not print itself.
    virtual std::unique_ptr<TqrRapBaseClear> CreatePrintout(PrintFormat format);

protected:
    /// Runs after Build: the caption, the datasets' links and the save.
    void AfterBuild() override;
    bool HoldsChanges() override;
    void InitNewRecord() final;
    void Validate() final;
    void dsMainDataChange(::Field* field) override;

    /// The defaults of a new referral. The base proposes the visit's first payer contract.
    virtual void NewDataDefaults();
    /// Runs only while printing.
    virtual void ValidateKind() {}
    /// The kind's own rows, after the referral's row and texts are stored; `inserted` for a new one.
    virtual void SaveKindRows(int /*referral*/, bool /*inserted*/) {}

    /// Set in Build by each kind.
    ReferralRecord record;

    // Parts that kinds put on their screens.

    /// "Dane ogólne", with the contract.
    ui::Element GeneralPart();
    /// The ticked records of `list` with the text of `memoField` under "INNE" for anything else.
    ui::Element CheckListPart(Detail& list, std::vector<GridColumn> columns, const QString& memoField);
    /// The diagnoses, stored by the frame.
    ui::Element DiagnosesPart();
    TfrmSkierRozpoznania& Diagnoses();

    /// For a change that no field of the master shows, such as a row added to a list.
    void MarkModified() { modified_ = true; }
    bool IsEditable() const { return GetFormMode() == fmodeEdit || GetFormMode() == fmodeInsert; }
    /// The form may create or change referrals.
    bool MayWrite() const { return GetOperations().HasAny(Op::New | Op::Edit); }

private:
    void ApplyDataset(Dataset& dataset);
    void SaveMaster();
    void SaveCheckList(const ReferralCheckList& checkList);
    void SaveLinkList(const ReferralLinkList& linkList);

    const ReferralKind& kind_;
    std::unique_ptr<TfrmSkierRozpoznania> diagnoses_;
    bool modified_ = false;
    bool printing_ = false;
    bool fillingDefaults_ = false;
};

using ReferralEditorFactory = std::function<std::unique_ptr<TfSkierowanieBase>()>;

/// Empty for a code whose kind has no editor; the comparison heeds the letter case.
ReferralEditorFactory GetSkierowanieFormClass(const QString& code);
