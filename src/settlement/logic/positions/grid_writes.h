// Writing positions from the current record of a grid, the guards that the screens ask before a position changes or
// goes, and the rows that hang on positions: documents, bill templates, tooth-chart work, procedures and passes.
#pragma once

#include "platform/dataset/provider.h"
#include "settlement/logic/positions/position_answers.h"
#include "platform/values/error.h"
#include "platform/values/variant.h"

#include <QJsonArray>

#include <optional>

class TStructuredData;

/// A bill template that may not go. Silent like any Abort; the screen decides whether to show the reason.
class BillTemplateRefusal : public Abort {
public:
    explicit BillTemplateRefusal(QString reason) : reason(std::move(reason)) {}

    QString reason;
};

class ps_rozliczenia;

namespace TPF_RozlNfz_FunDod {

// Each writes through a position row made over the current record, so the status-aware writes apply.

/// The new id.
int InsertPositionFromDataset(Dataset& positions, const Variant& patient);
/// The position's id after the update: a new one when an old-model confirmed position was replaced.
int UpdatePositionFromDataset(Dataset& positions, const Variant& patient);
/// The same through a row that the caller keeps from one record to the next, so that it remembers the contract terms
/// that it has read.
int UpdatePositionFromDataset(ps_rozliczenia& row, Dataset& positions, const Variant& patient);
/// The same for a row already loaded from the current record.
int UpdateLoadedPosition(ps_rozliczenia& row, const Variant& patient);
int DeletePositionFromDataset(Dataset& positions);
/// Loads the stored position first, so that it is deleted as its status and contract decide.
int DeletePositionById(int position);

enum class Purpose { Edit, Delete };
/// Tells `answers` why not when the product is barred to the user.
bool CanModifyPosition(Dataset& positions, Purpose purpose, const PositionAnswers& answers = PositionAnswers::User());
/// Sent and awaiting the payer, where the installation locks such positions.
bool IsSentPositionLocked(const QString& status);
/// The lock of sent positions and the right to delete one of this status; tells `answers` why not.
bool MayDeletePosition(const QString& status, const PositionAnswers& answers = PositionAnswers::User());
/// Asks for the right and for the word of `answers`.
bool ConfirmPositionDelete(const QString& status, const PositionAnswers& answers = PositionAnswers::User());

// Whether live positions name the document.
bool IsEuDocumentUsed(int document);
bool IsDecisionUsed(int decision);
bool IsEntitlementDocumentUsed(int document);
/// Deleted positions count too.
bool PatientHasEuDocumentPositions(int patient, int document);

enum class DocumentKind { EuDocument = 1, Decision = 2, EntitlementDocument = 3 };
/// Moves the live positions, and the visits, from one document to another. The number of positions moved.
int ReassignEntitlementDocument(int newId, int oldId, DocumentKind kind);

/// Refused with the silent Abort, carrying the reason, when another template corrects it or a position of it has a
/// correction. Its positions return to unsettled "Z" and the newest reports of their months are reopened.
void DeleteBillTemplate(int billTemplate);

/// False when the position has no tooth-chart work.
bool DeleteDentalWorkOfPosition(int position);
void DeleteDentalWork(int work);

/// The procedure's id, by the provider's kind of update. Without dates the record's own apply. While a ProcedureSet
/// lives, a new procedure without an id is gathered into it instead, and 0 answered: the set draws its id.
int SaveVisitProcedure(Dataset& procedures, UpdateKind kind, int visit, const QDateTime& from = {},
                       const QDateTime& to = {});

/// The new procedures of one save, gathered while it lives and inserted by Write in one statement. What was not
/// written when it ends is dropped.
class ProcedureSet {
public:
    ProcedureSet();
    ~ProcedureSet();
    ProcedureSet(const ProcedureSet&) = delete;
    ProcedureSet& operator=(const ProcedureSet&) = delete;

    /// Raises what the insert raises; within the open transaction.
    void Write();

    /// Gathers a new procedure of the visit; false when no set lives.
    static bool Insert(int visit, const Variant& code, const Variant& classification, const Variant& multiplicity,
                       const Variant& start, const Variant& end);

private:
    QJsonArray rows_;
    ProcedureSet* outer_;
};
/// Only an inserted pass is written.
void InsertPass(Dataset& passes, UpdateKind kind, int stay);

/// What the position dialog and the screens started from a position read of it, under "PS_ROZLICZENIA/": only what
/// is given is put.
struct PositionSelection {
    std::optional<Variant> position, year, visit, start, end, patient, cell;
};
void PutPosition(TStructuredData& selection, const PositionSelection& of);
/// The current position of a list of positions whose rows carry their visit's start as `opieka_od`.
PositionSelection ListedPosition(Dataset& rows);

} // namespace TPF_RozlNfz_FunDod
