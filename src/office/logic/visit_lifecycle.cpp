/*
 * Moves a visit through its stages in the opieka table and keeps the rows tied to it in step: book
 * entries, bookings, coupon and referral diagnosis. CreateVisit inserts it as registered,
 * OpenVisitInOffice fills its gaps and puts it in progress, and CloseVisit finishes it. The
 * functions share only the visit id, and those that write do so inside db::InTransaction, so an
 * Error thrown halfway also undoes the steps before it.
 */
#include "office/logic/visit_lifecycle.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "office/logic/book_entries.h"
#include "office/logic/diagnoses.h"
#include "office/logic/visit_coupons.h"
#include "registers/logic/books.h"
#include "scheduling/logic/bookings.h"
#include "settlement/logic/periods.h"

namespace TPF_Gabinet_FunDod {

namespace {

// The service code version is read from the health function setting, so a change there also
// reaches kod_swiadcz_wersja in OpenVisitInOffice.
constexpr TextSetting GetServiceCodesVersion = TPF_SysAdmin_FunDod::GetHealthFunctionVersion;

bool IsAdmissionWithReferral(const QString& mode)
{
    return mode == u"S" || mode == u"2" || mode == u"3";
}

// The LEFT JOIN onto a one-row subquery inserts the visit even when no pacjent row matches; the
// insurance columns are then NULL. Placeholders are numbered by argument, not by column: :0 fills
// both id_opi and id_ps, and the status comes last as :11.
void InsertVisitRow(int id, const NewVisit& visit)
{
    // A newborn who has no PESEL yet (status D) is reported under the guardian's.
    db::Execute(R"sql(
        INSERT INTO opieka (id_opi, id_ps, id_pac, idk_jos, id_lek_prow, r_wizyty, dt_od, dt_do, liczba_dni, status_gab,
                            tryb_przyj_skier, czy_skierowanie, nr_inst_rum,
                            uprawnienia_po, status_potw_ub, ubezp_pac, eksp_nn)
        SELECT :0, :0, :1, :2, :3, :4, :5, :6, :7, :11, :8, :9, :10,
               p.uprawnienia_po, p.status_potw_ub, p.kod_kasa_ch, CASE p.status_nr_pesel WHEN 'D' THEN 2 END
          FROM (SELECT) one_row LEFT JOIN pacjent p ON p.id_pac = :1)sql",
                id, visit.patient, visit.cell, Variant(visit.leadingUser).NullIfZero(), visit.kind, visit.start,
                visit.end, TPF_RozlNfz_FunDod::DaysInclusive(visit.start.date(), visit.end.date()), visit.admissionMode,
                IsAdmissionWithReferral(visit.admissionMode), GetInstallationNumber(), VisitStatus::kRegistered);
}

// Both book years come from the start date: a stay from 30 December 2024 to 2 January 2025 is
// numbered in 2024. Until there is a real discharge entry, the stay sits in the placeholder book
// under a number drawn from a sequence, which keeps such rows apart.
void InsertHospitalStay(int id, const NewVisit& visit)
{
    const QString book = TKsiega::GetBookOfUnit(TKsiega::kMain, visit.cell);
    if (book.isEmpty())
        throw Error("Z komórką organizacyjną nie jest skojarzona księga główna.");
    const int year = visit.start.date().year();
    db::Execute(R"sql(
        INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr, ks_glo_nr_rozsz, tryb_wypisu,
                                    idk_ks_wyp, ks_wyp_rok, ks_wyp_nr, ks_wyp_nr_rozsz, rowver)
        VALUES (:0, :1, :2, :3, -1, :4, :5, :2, nextval('sysdbsequence'), -1, 1))sql",
                id, book, year, TKsiega::GetNextNumber(book, year), visit.dischargeMode, TKsiega::kPlaceholderBook);
}

} // namespace

int CreateVisit(const NewVisit& visit)
{
    return db::InTransaction([&] {
        const int id = db::NextId("opieka_seq");
        InsertVisitRow(id, visit);
        // A hospital stay must have a main book, or InsertHospitalStay throws and the visit is not
        // created. For other kinds the admission book is optional, and a cell without one simply
        // gets no entry.
        if (visit.kind == VisitKind::kHospitalStay)
            InsertHospitalStay(id, visit);
        else if (const QString book = TKsiega::GetBookOfUnit(TKsiega::kAdmissions, visit.cell); !book.isEmpty())
            AddAdmissionBookEntry(id, book, kNextBookNumber, visit.start.date().year());
        return id;
    });
}

void OpenVisitInOffice(int visit, int booking, const QString& coupon)
{
    // The booking is changed before the visit is looked up, so the transaction is what restores it
    // when the visit turns out to be deleted.
    db::InTransaction([&] {
        if (booking != 0)
            TPF_Rezerwacje_FunDod::SetBookingStatus(booking, BookingStatus::TakenUp);

        // The staff member of the leading user comes with the visit.
        const auto row = db::FirstRow(R"sql(
            SELECT o.r_wizyty, l.id_lekarza
              FROM opieka o LEFT JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
             WHERE o.id_opi = :0)sql",
                                      visit);
        if (!row)
            throw Error("Wizyta została usunięta.");
        const int staff = (*row)["id_lekarza"].AsInt();
        const TParDomPers defaults = staff ? TPF_SysAdmin_FunDod::LoadStaffDefaults(staff) : TParDomPers{};
        const bool isOrdinary = (*row)["r_wizyty"] == VisitKind::kOrdinary;
        // Values already on the visit win over the defaults, but a coupon passed in wins over the
        // stored one. The contract number is offered to ordinary visits only. The leading user is
        // replaced here, so the staff lookup above has to come first: it needs the user stored
        // until now.
        db::Execute(R"sql(
            UPDATE opieka
               SET kupon_rum_nr = coalesce(:1, kupon_rum_nr), tryb_przyj_amb = coalesce(tryb_przyj_amb, :2),
                   umowa_nr_nfz = coalesce(umowa_nr_nfz, :3), kod_swiadcz = coalesce(kod_swiadcz, :4),
                   kod_swiadcz_podtyp = coalesce(kod_swiadcz_podtyp, :5),
                   kod_swiadcz_wersja = coalesce(kod_swiadcz_wersja, :6),
                   status_gab = :7, id_lek_prow = get_dbap_user()
             WHERE id_opi = :0)sql",
                    visit, coupon, defaults.TrybPrzyjecia, isOrdinary ? defaults.NrUmowyPoz : QString(),
                    defaults.KodSwiadcz, defaults.PodtypSwiadcz, GetServiceCodesVersion(), VisitStatus::kInProgress);
        MarkCouponUsed(CouponUse::Visit, coupon, visit);
    });
}

// Finds bookings by the visit id, so it needs no booking number, and a visit without one is still
// updated. Leading user and defaults stay untouched.
void SetVisitInProgress(int visit)
{
    db::InTransaction([&] {
        db::Execute(R"sql(UPDATE opieka SET status_gab = :1 WHERE id_opi = :0)sql", visit, VisitStatus::kInProgress);
        db::Execute(R"sql(UPDATE ter_wydarzenie SET status = :1 WHERE id_opi = :0)sql", visit,
                    StatusLetter(BookingStatus::TakenUp));
    });
}

void CloseVisit(int visit)
{
    db::InTransaction([&] {
        // Cancelled bookings keep their status: of two bookings, one cancelled and one taken up,
        // only the second becomes realised.
        db::Execute(R"sql(UPDATE ter_wydarzenie SET status = :1 WHERE id_opi = :0 AND status <> :2)sql", visit,
                    StatusLetter(BookingStatus::Realised), StatusLetter(BookingStatus::Cancelled));
        db::Execute(R"sql(UPDATE opieka SET czy_zamknieta = true, status_gab = :1 WHERE id_opi = :0)sql", visit,
                    VisitStatus::kClosed);
    });
}

QString GetVisitOfficeStatus(int visit)
{
    return db::Scalar<QString>(R"sql(SELECT status_gab FROM opieka WHERE id_opi = :0)sql", visit);
}

void MarkVisitCommercial(int visit)
{
    db::InTransaction([&] {
        db::Execute(R"sql(UPDATE opieka SET czy_komercyjna = true, czy_eksport = false WHERE id_opi = :0)sql", visit);
        db::Execute(R"sql(UPDATE ter_wydarzenie SET czy_platnik_nfz = '0' WHERE id_opi = :0)sql", visit);
    });
}

// Every referral column is overwritten, with no coalesce, so the caller must pass the complete
// referral, not just the changed fields. Ids of 0 are stored as NULL.
void SetVisitReferralData(int visit, const IncomingReferral& referral)
{
    db::InTransaction([&] {
        db::Execute(R"sql(
            UPDATE opieka
               SET dt_skier = :1, id_inst_kier = :2, id_lekarza_kier = :3, jos_kier_kod_res7 = :4,
                   jos_kier_kod_res8 = :5, skier_uwagi = :6, typ_zlec = :7
             WHERE id_opi = :0)sql",
                    visit, referral.date, Variant(referral.institution).NullIfZero(),
                    Variant(referral.doctor).NullIfZero(), referral.resortCode7, referral.resortCode8, referral.remarks,
                    referral.orderingParty);
        // The delete runs even when the new code is empty, which is how a referral diagnosis is
        // removed; otherwise it clears the way for the new one.
        db::Execute(R"sql(DELETE FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROSKI')sql", visit);
        if (!referral.diseaseCode.isEmpty())
            AddVisitDiagnosis(visit, Diagnosis::kIcd10, Diagnosis::kOfReferral, Diagnosis::kMain, referral.diseaseCode);
    });
}

} // namespace TPF_Gabinet_FunDod
