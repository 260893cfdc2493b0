// The rules and writes of the visit completion form's pages: the procedures, the POZ tests and additional services,
// and the ambulance book entry. Each write joins the form's one transaction and is made once for every visit of the
// save.
#pragma once

#include "data/settings/setting.h"
#include "platform/dataset/provider.h"
#include "platform/values/variant.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace VisitCompletion {

/// The ambulance book numbers its entries itself.
inline constexpr Switch IsAmbulanceBookNumberedItself{"SYSTEM.AUTONUM\\KS_RAT"};

/// 1, or with `byDays` the days from `from` to `to`, both counted.
int ProcedureMultiplicity(QDate from, QDate to, bool byDays);

/// A procedure as the check of the visit sees it.
struct ProcedureCheck {
    QString code;
    Variant multiplicity;
    QDateTime start;
    QDateTime end;
};
/// The first fault of the procedure in a visit of these days; none when it passes.
std::optional<QString> ProcedureFault(const ProcedureCheck& procedure, QDate visitFrom, QDate visitTo);

/// A test added to the visit is written for each visit of the save; a removed one only for the form's own visit.
void WritePozTest(UpdateKind kind, const std::vector<int>& visits, const QString& code, const Variant& oldVisit,
                  const QString& oldCode);

/// An additional POZ service as the grid leaves it: done or not, and how many times.
struct PozServiceChange {
    QString code;
    QString type;
    int done = 0;
    int oldDone = 0;
    Variant multiplicity;
    Variant oldMultiplicity;
};
void WritePozService(const PozServiceChange& change, const std::vector<int>& visits);

/// The columns of a book entry, as the form holds them; `id` and `number` of the stored entry when there is one.
struct AmbulanceEntry {
    Variant id;
    QString book;
    int year = 0;
    Variant number;
    /// The number as stored, null for a new entry.
    Variant storedNumber;
    /// Every other column of ksiega_rat_med, by name.
    std::vector<std::pair<QString, Variant>> columns;
};

/// The number that the entry is stored with: the typed one, unless another entry of the book and year has it, when
/// the book's next free number is given instead.
int AmbulanceNumberToStore(const AmbulanceEntry& entry);
/// Inserts the entry for every visit: the first with its own number (see above), the others with the book's next
/// free numbers. Returns the numbers given.
std::vector<int> InsertAmbulanceEntries(const AmbulanceEntry& entry, const std::vector<int>& visits);
/// Returns the number stored.
int UpdateAmbulanceEntry(const AmbulanceEntry& entry, int visit);
void DeleteAmbulanceEntry(const Variant& id);
/// The entry of a visit that is no longer of the ambulance kind.
void DeleteAmbulanceEntryOfVisit(int visit);

/// The visits whose referral is this one.
int CountVisitsReferredBy(int visit);
void DropReferralLinks(int visit);

} // namespace VisitCompletion
