/*
 * Moves a registration between register books by giving its old number back and drawing a new one.
 * Visits and hospital stays take separate branches: a visit may end up without a book, a stay may
 * not. No transaction is opened here, so the steps hold together only within the caller's.
 */
#include "scheduling/logic/registration_books.h"

#include "data/datasets/accept_errors.h"
#include "data/db.h"
#include "office/logic/book_entries.h"
#include "registers/logic/books.h"

namespace TPF_Rezerwacje_FunDod {

void MoveRegistrationToUnitBook(int visit, bool isStay, const QString& unit, const RegistrationBookEntry& current,
                                int year)
{
    if (!isStay) {
        const QString admissions = TKsiega::GetBookOfUnit(TKsiega::kAdmissions, unit);
        if (admissions == current.book)
            return;
        if (!current.book.isEmpty()) {
            TKsiega::ReleaseNumber(current.book, current.year, current.number);
            TPF_Gabinet_FunDod::DeleteAdmissionBookEntry(visit);
        }
        // A unit without an admissions book leaves the visit with no entry.
        if (!admissions.isEmpty())
            TPF_Gabinet_FunDod::AddAdmissionBookEntry(visit, admissions, TPF_Gabinet_FunDod::kNextBookNumber, year);
        return;
    }
    const QString main = TKsiega::GetBookOfUnit(TKsiega::kMain, unit);
    // Checked before the release, so that a failure leaves the old number in place.
    if (main.isEmpty())
        throw EValidateError("Z komórką organizacyjną nie jest skojarzona księga główna.");
    if (main == current.book)
        return;
    TKsiega::ReleaseNumber(current.book, current.year, current.number);
    db::Execute(R"sql(UPDATE hospitalizacja SET idk_ks_glo = :1, ks_glo_nr = :2 WHERE id_opi = :0)sql", visit, main,
                TKsiega::GetNextNumber(main, year));
}

} // namespace TPF_Rezerwacje_FunDod
