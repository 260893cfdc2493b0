/*
 * Decides whether a visit may go, then either clears its czy_aktualna flag or deletes its row
 * along with the dependent ones. DeleteOrWithdraw makes that choice: a visit with settlement
 * positions or an export is withdrawn, the rest are erased. It does not look for a refusal itself,
 * so its callers have to do that first. WithdrawVisit skips the choice and goes straight to the
 * flag after looser checks.
 */
#include "office/logic/visit_deletion.h"

#include "core/message_box.h"
#include "data/db.h"
#include "office/logic/book_entries.h"
#include "office/logic/import_texts.h"
#include "office/logic/visit_checks.h"
#include "office/logic/visit_coupons.h"
#include "registers/logic/books.h"
#include "scheduling/logic/bookings.h"

namespace TPF_Gabinet_FunDod {

namespace {

// A commercial visit is held by payments alone and any other visit by active settlement alone; the
// two conditions are not combined.
QString PaymentRefusal(int visit)
{
    if (IsVisitCommercial(visit)) {
        if (VisitHasCommercialPayments(visit))
            return "Nie można usunąć wizyty posiadającej płatności za usługi komercyjne/prywatne.";
    } else if (VisitHasActiveSettlement(visit)) {
        return "Nie można usunąć wizyty posiadającej aktywne pozycje rozliczeniowe.";
    }
    return {};
}

void ReleaseAdmissionBookNumber(int visit)
{
    for (const db::Row& entry :
         db::Rows(R"sql(SELECT idk_ks_przych, ks_przych_rok, ks_przych_nr FROM ks_amb WHERE id_opi = :0)sql", visit))
        TKsiega::ReleaseNumber(entry[0].AsString(), entry[1].AsInt(), entry[2].AsInt());
}

// A table name cannot be bound as a parameter, so it is put into the SQL text; pass only literals
// from the code. Each table needs an id_opi column, and rows are deleted in the order of the list.
void DeleteRowsOfVisit(int visit, std::initializer_list<const char*> tables)
{
    for (const char* table : tables)
        db::Execute(QString(R"frag(DELETE FROM %1 WHERE id_opi = :0)frag").arg(table), visit);
}

/// The symbols and their surfaces go with the elements.
void DeleteDentalCharts(int visit)
{
    // The elements are found through diag3_diagram, so they have to go before the diagrams.
    db::Execute(R"sql(
        DELETE FROM diag3_elem WHERE id_diagramu IN (SELECT id_diagramu FROM diag3_diagram WHERE id_opi = :0))sql",
                visit);
    DeleteRowsOfVisit(visit, {"diag3_diagram", "diag3_wykon"});
}

// Opens no transaction of its own; DeleteOrWithdraw supplies it. The book number is released
// first, while ks_amb can still be read, and the opieka row goes last among the tables because the
// others refer to it by id_opi.
void EraseVisit(int visit)
{
    ReleaseAdmissionBookNumber(visit);
    DeleteImportTexts(RemarkSubject::Service, visit);
    // Referrals first: they may cite the prescriptions and the sick notes.
    DeleteRowsOfVisit(visit, {"skierowanie", "recepta", "zwol_lekar", "chor_rozp", "dane_dod_poz", "procedury",
                              "ksiega_rat_med", "opieka_wyk_uslugi"});
    DeleteDentalCharts(visit);
    DeleteAdmissionBookEntry(visit);
    ReturnVisitCoupons(visit);
    DeleteRowsOfVisit(visit, {"hospitalizacja", "zgon", "opieka"});
    DeleteImportTexts(RemarkSubject::Visit, visit);
}

void Withdraw(int visit)
{
    db::InTransaction([&] {
        db::Execute(R"sql(UPDATE opieka SET czy_aktualna = false WHERE id_opi = :0)sql", visit);
        DeleteImportTexts(RemarkSubject::Visit, visit);
        DeleteImportTexts(RemarkSubject::Service, visit);
    });
}

/// For a visit that has passed VisitDeletionRefusal, usually inside a transaction: nothing is asked here, so no box
/// waits while rows are locked. A continued referral has been refused already.
void DeleteOrWithdraw(int visit)
{
    // Any position counts here, even one marked as deleted, so such a visit keeps its row.
    if (VisitHasSettlementPositions(visit) || IsVisitExported(visit))
        Withdraw(visit);
    else
        db::InTransaction([&] { EraseVisit(visit); });
}

/// Whether the visit may go shows only once its positions are gone, so a refusal has to bring them back.
bool DeletePositionsUnlessRefused(int visit)
{
    try {
        db::UnderSavepoint([&] {
            // An exported visit keeps its positions, and the check below then refuses it if one of
            // them is still active.
            if (!IsVisitExported(visit))
                db::Execute(R"sql(DELETE FROM ps_rozliczenia WHERE id_opi = :0)sql", visit);
            // Abort is caught in this function, so the caller's transaction carries on and a batch
            // can go on to its next visit.
            if (!CanDeleteVisit(visit))
                throw Abort();
        });
        return true;
    } catch (const Abort&) {
        return false;
    }
}

} // namespace

QString VisitDeletionRefusal(int visit)
{
    if (const QString refusal = PaymentRefusal(visit); !refusal.isEmpty())
        return refusal;
    if (IsVisitOnWaitingList(visit))
        return "Nie można usunąć wizyty powiązanej z pozycją w kolejce oczekujących.";
    if (IsReferralUsedInContinuation(visit))
        return "Nie można usunąć wizyty, której skierowanie jest wykorzystane w kontynuacji leczenia";
    return {};
}

bool CanDeleteVisit(int visit)
{
    return VisitDeletionRefusal(visit).isEmpty();
}

// Looser than DeleteVisit: a waiting list entry does not matter, and a continued referral leads to
// a question instead of a refusal. The question comes before Withdraw opens its transaction.
bool WithdrawVisit(int visit)
{
    if (visit <= 0 || !PaymentRefusal(visit).isEmpty())
        return false;
    if (IsReferralUsedInContinuation(visit) &&
        !TMessageBox::Question("Skierowanie jest wykorzystane w kontynuacji leczenia\r\nCzy na pewno usunąć wizytę?"))
        return false;
    Withdraw(visit);
    return true;
}

void DeleteVisit(int visit)
{
    if (const QString refusal = VisitDeletionRefusal(visit); !refusal.isEmpty())
        throw Error(refusal);
    DeleteOrWithdraw(visit);
}

bool DeleteVisitStep(int visit)
{
    return db::InTransaction([&] {
        // The order of the tests counts: the last one deletes positions, so it may run only for a
        // visit that is neither withdrawn nor commercial.
        if (IsVisitWithdrawn(visit) || IsVisitCommercial(visit) || !DeletePositionsUnlessRefused(visit))
            return false;
        TPF_Rezerwacje_FunDod::UndoVisitBookings(visit);
        DeleteOrWithdraw(visit);
        return true;
    });
}

// One transaction spans the whole list. Skipped visits do not stop it: of three visits with one
// commercial, the result can be 2. Visits that were only withdrawn are counted too.
int DeleteVisitsWithSettlement(const std::vector<int>& visits)
{
    return db::InTransaction(
        [&] { return static_cast<int>(std::count_if(visits.begin(), visits.end(), DeleteVisitStep)); });
}

} // namespace TPF_Gabinet_FunDod
