/*
 * Keeps the life of a coupon in rum_kupon, mostly by single statements whose WHERE clause decides
 * whether a change of status is allowed. CreateCoupon enters a coupon as T, and after printing
 * CommitPrintedCoupons or ConfirmCouponsPrinted moves it to P or A. Numbers that come from outside
 * enter through RegisterCouponNumber directly as P. The functions that return bool report whether
 * a row was changed, while the two that deal with realisation report nothing.
 */
#include "patients/logic/coupons.h"

#include "core/message_box.h"
#include "core/text/characters.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"

namespace TKupony {

namespace {

// Finds the coupons by state, not by number: those still T, made today by the current database
// user for this patient. A batch left unsettled overnight is therefore out of its reach. Patient 0
// selects the rows without a patient.
void SettleTemporaryCoupons(int patient, const char* status)
{
    try {
        db::Execute(R"sql(
            UPDATE rum_kupon SET status_real = :1, m_modyf = localtimestamp
             WHERE status_real = 'T' AND uzy_mod = get_dbap_user() AND m_utworzenia >= current_date
               AND coalesce(id_pac, 0) = :0)sql",
                    patient, status);
    } catch (const db::DatabaseError& error) {
        throw EKuponyException("Nie zatwierdzono wydruku kuponów\n" + error.Message());
    }
}

bool IsKnownLayout(const QString& number)
{
    // The checks that need no database come first; the query for prescription numbers runs when
    // they have all failed.
    return IsFreeKindNumber(number) || IsCardCouponNumber(number) || IsPeselNumber(number) ||
           db::Scalar<bool>(R"sql(SELECT is_prescription_number(:0))sql", number);
}

/// Only clinics whose services are authorised by coupons keep track of cancelled ones.
void RequireCouponAuthorisation()
{
    const QString kind = GetAuthorizationKind();
    if (kind != u"1" && kind != u"2")
        throw EKuponyException("Błędny rodzaj autoryzacji świadczeń.");
}

} // namespace

QString CreateCoupon(Source source, int patient, const QString& unit, Printed printed)
{
    // The number is taken before the insert, so a failed insert does not give back the serial or
    // the step of the card's counter.
    const QString number = source == Source::Card ? GenerateCardNumber() : GenerateFreeNumber();
    try {
        // The patient of a blank coupon is stored as NULL whatever the caller passed, so such a
        // coupon is settled later with patient 0. The card authorisation time is set for source S
        // alone.
        db::Execute(R"sql(
            INSERT INTO rum_kupon (nr_kuponu, status_real, status_pers, id_pac, idk_jos, czy_wydruk, m_wydruku,
                                   m_autoryz_karta)
            VALUES (:0, 'T', :1, :2, :3, :4, CASE WHEN :4 THEN localtimestamp END,
                    CASE WHEN :1 = 'S' THEN localtimestamp END))sql",
                    number, static_cast<char>(source), Variant(source == Source::Blank ? 0 : patient).NullIfZero(),
                    unit, printed == Printed::Here);
    } catch (const db::DatabaseError& error) {
        throw EKuponyException("Błąd przy zapisie kuponu\n" + error.Message());
    }
    return number;
}

void CommitPrintedCoupons(int patient)
{
    SettleTemporaryCoupons(patient, "P");
}

bool ConfirmCouponsPrinted(int patient)
{
    const bool printed = TMessageBox::Question("Czy wszystkie kupony zostały prawidłowo wydrukowane?");
    // A "no" cancels the whole batch, well printed coupons included, because the answer does not
    // say which ones failed. RestoreCoupon can bring single ones back from A.
    SettleTemporaryCoupons(patient, printed ? "P" : "A");
    if (!printed)
        TMessageBox::Info("Kupony z tego wydruku zostały anulowane i wydruk można powtórzyć.\n"
                          "Te, które wydrukowały się prawidłowo, można odzyskać funkcją przywracania kuponów.");
    return printed;
}

bool RegisterCouponNumber(const QString& number, int patient, const QString& unit)
{
    // A number already in the register is accepted whatever its layout; the layout is judged for
    // new ones.
    if (!db::Exists(R"sql(SELECT 1 FROM rum_kupon WHERE nr_kuponu = :0)sql", number) && !IsKnownLayout(number))
        throw EKuponyException("Błędny numer kuponu");
    // The free layout is tested first because its digits may also happen to pass as a branch with
    // a PESEL, or as a PESEL. Card and personal numbers are both stored with source S.
    const bool isPersonal = !IsFreeKindNumber(number) && (IsCardCouponNumber(number) || IsPeselNumber(number));
    // A new number is inserted as P. A known one is reassigned if it is P or Z and has no patient
    // or the same one, and it keeps its status; otherwise no row changes and the result is false.
    // With patient 0 the comparison of patients yields NULL, so a coupon that already has a
    // patient is left alone. Conflict handling in the same statement also covers a row that
    // another station inserts after the check above.
    return db::Execute(R"sql(
        INSERT INTO rum_kupon AS k (nr_kuponu, status_real, status_pers, id_pac, idk_jos, czy_wydruk, m_rejestracji)
        VALUES (:0, 'P', :1, :2, :3, '0', localtimestamp)
        ON CONFLICT (nr_kuponu) DO UPDATE
           SET id_pac = excluded.id_pac, idk_jos = coalesce(excluded.idk_jos, k.idk_jos),
               m_rejestracji = localtimestamp, m_modyf = localtimestamp, uzy_mod = get_dbap_user()
         WHERE k.status_real IN ('P', 'Z') AND (k.id_pac IS NULL OR k.id_pac = excluded.id_pac))sql",
                       number, static_cast<char>(isPersonal ? Source::Card : Source::Free),
                       Variant(patient).NullIfZero(), unit) > 0;
}

bool CancelCoupon(const QString& number)
{
    RequireCouponAuthorisation();
    // Only P can be cancelled, so a coupon in use must first be released, for example by
    // ResetRealisation.
    return db::Execute(R"sql(
        UPDATE rum_kupon SET status_real = 'A', m_modyf = localtimestamp, uzy_mod = get_dbap_user()
         WHERE nr_kuponu = :0 AND status_real = 'P')sql",
                       number) > 0;
}

bool RestoreCoupon(const QString& number)
{
    RequireCouponAuthorisation();
    if (!IsDigitsOnly(number))
        throw EKuponyException("Numer kuponu zawiera inne znaki niż cyfry");
    // The former status is not stored, so it is worked out from what the coupon is still linked
    // to. The order of the cases matters: type Z wins over a filled id_opi, while an empty type
    // with id_opi set gives R. A coupon with no links returns to P.
    return db::Execute(R"sql(
        UPDATE rum_kupon
           SET status_real = CASE WHEN rodzaj_danych = 'Z' THEN 'Z'
                                  WHEN rodzaj_danych IS NOT NULL OR id_opi IS NOT NULL THEN 'R'
                                  WHEN id_opi_zlec IS NOT NULL THEN 'Z'
                                  ELSE 'P' END,
               m_modyf = localtimestamp, uzy_mod = get_dbap_user()
         WHERE nr_kuponu = :0 AND status_real IN ('A', 'T'))sql",
                       number) > 0;
}

void OznaczJakoZrealizowany(const QString& number, const QString& unit, int stay)
{
    // Applies whatever the present status is; a number that is not registered changes nothing.
    db::Execute(R"sql(
        UPDATE rum_kupon
           SET status_real = 'H', fl_recepta = '0', rodzaj_danych = 'S', idk_jos = :1, id_opi = :2, m_modyf = localtimestamp
         WHERE nr_kuponu = :0)sql",
                number, unit, stay);
}

void ResetRealisation(const QString& number)
{
    // A coupon given with a referral goes back to Z and keeps that link, any other goes back to P
    // with its type cleared to NULL. The patient stays assigned.
    db::Execute(R"sql(
        UPDATE rum_kupon
           SET status_real = CASE WHEN id_opi_zlec IS NULL THEN 'P' ELSE 'Z' END,
               rodzaj_danych = CASE WHEN id_opi_zlec IS NOT NULL THEN 'Z' END,
               fl_recepta = '0', idk_jos = NULL, id_opi = NULL, m_modyf = localtimestamp
         WHERE nr_kuponu = :0)sql",
                number);
}

} // namespace TKupony
