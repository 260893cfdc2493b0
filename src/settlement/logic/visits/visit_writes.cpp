/*
 * Stores and deletes visits together with what hangs on them: coupon, diagnoses, booking,
 * settlement positions and issued documents. A save first needs an id for each visit, which
 * CreateMissingVisits fills into the shared list; WriteRealisation and SavePosition then address
 * rows by those ids. The order of the list matters too, because VisitTimes derives a start from
 * the index. The save routines open no transaction themselves and refuse by throwing, so what they
 * wrote before is undone only by the caller's rollback, while the deletes group their own steps
 * with db::InTransaction.
 */
#include "settlement/logic/visits/visit_writes.h"

#include "data/db.h"
#include "office/logic/visit_checks.h"
#include "office/logic/visit_deletion.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/error.h"
#include "scheduling/logic/bookings.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/visits/coupon_documents.h"
#include "settlement/logic/visits/visit_search.h"

namespace VisitCompletion {

namespace {

// The index here is the index in Diagnoses, main diagnosis first. Reordering one without the other
// would store codes under the wrong marker.
constexpr const char* kDiagnosisMarkers[] = {"ZAS", "WS1", "WS2", "WS3"};

/// Columns that the empty row leaves as they come.
constexpr const char* kEmptyRowColumns[] = {
    "kod_prod",    "kod_jedn",      "ue_dok_osoba_st", "umiejsc_uslug", "dok_ue_podst_re", "status_osob",
    "id_schematu", "dzien_podania", "typ_param",       "wartosc_param", "koszt",           "podane_do_domu",
    "id_dec",      "doplata_pac",   "kod_efekt",       "id_dok",
};

bool HasNoReferral(const QString& admissionMode)
{
    return admissionMode == u"B" || admissionMode == u"K";
}

// Keeps empty text out of the columns as NULL. The realisation relies on this, since its coalesce
// falls back to the patient's row only for NULL.
Variant Text(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

// A column that the dataset does not have reads as NULL, so the emptiness test also works on a
// dataset with fewer columns.
Variant ValueOf(const Dataset& positions, const char* column)
{
    const Field* field = positions.FindField(column);
    return field ? field->Value() : Variant::Null();
}

/// A row that the user added and left with nothing but the defaults.
bool IsEmptyPosition(const Dataset& positions)
{
    // One filled column of the list is enough to keep the row. Columns outside the list and the
    // three tested below, such as data_od, do not count, so a row with nothing but dates is still
    // empty.
    for (const char* column : kEmptyRowColumns)
        if (!ValueOf(positions, column).AsString().isEmpty())
            return false;
    // A multiplicity counts as untouched when it is blank or 1. A row with krotnosc 1, krotn_fakt
    // blank and czy_rat_zycie "N" is therefore empty, while krotnosc 2 makes it a real position.
    const auto isOne = [&](const char* column) {
        const Variant value = ValueOf(positions, column);
        return value.IsNull() || value.AsString().isEmpty() || value.AsDecimal() == Decimal(1);
    };
    const QString lifeSaving = ValueOf(positions, "czy_rat_zycie").AsString();
    return isOne("krotnosc") && isOne("krotn_fakt") &&
           (lifeSaving.isEmpty() || lifeSaving == u"0" || lifeSaving == u"N");
}

/// The copy of the current record for `visit`, recalculated for its own date as an assigned date is.
void InsertCopy(Dataset& positions, const TWizyta& visit, bool byDates, int recordPatient)
{
    ps_rozliczenia row(positions);
    // The record was filled for one patient. For a visit of somebody else the values that belong
    // to that patient are cleared first, so that they do not end up in another patient's
    // settlement.
    if (visit.patient != recordPatient)
        for (const char* column : kPatientOwnColumns)
            row.SetValue(column, Variant::Null());
    // The copy must not carry the keys of the record it was made from.
    row.SetValue("id_rozliczenia", Variant::Null());
    row.SetValue("id_rozliczenia_ps", Variant::Null());
    row.SetValue("id_opi", visit.visit);
    if (byDates && visit.date.isValid()) {
        row.SetValue("data_od", visit.date);
        row.SetValue("data_do", visit.date);
    } else {
        // Assigned again, so that the month, the year and the plan follow the date.
        row.SetValue("data_od", positions["data_od"].Value());
        row.SetValue("data_do", positions["data_do"].Value());
    }
    row.SetPatient(visit.patient);
    row.Insert();
}

bool IsCouponRealisedByAnotherVisit(const QString& coupon, int visit)
{
    // The counterpart of the coupon condition in WriteRealisation, which leaves such a row alone.
    // A coupon without id_opi does not match, because a comparison with NULL is not true.
    return db::Exists(
        R"sql(SELECT 1 FROM rum_kupon WHERE nr_kuponu = :0 AND id_opi <> :1 AND status_real = 'R')sql", coupon, visit);
}

} // namespace

bool IsDentalServicePosition(int visit, const Variant& position)
{
    return db::Exists(R"sql(SELECT 1 FROM diag3_wykon WHERE id_opi = :0 AND id_rozliczenia = :1)sql", visit, position);
}

TWizyta VisitForPatient(int patient, const QString& coupon, int visit, const QDateTime& date)
{
    return {.visit = visit, .patient = patient, .coupon = coupon, .date = date};
}

Right CouponRight(const QString& dataKind)
{
    if (dataKind == u"R")
        return Right::ViewPrescriptionCoupons;
    if (dataKind == u"Z")
        return Right::ViewReferralCoupons;
    return Right::ViewVisits;
}

std::pair<QDateTime, QDateTime> VisitTimes(const TWizyta& visit, const VisitPanel& panel, int index, int minutesApart)
{
    // A visit with its own date takes both ends from it instead of from the panel.
    QDateTime start = visit.date.isValid() ? visit.date : panel.start;
    const QDateTime end = visit.date.isValid() ? visit.date : panel.end;
    // The shift grows with the position in the list: with a panel start of 8:00 and 15 minutes
    // apart, index 0 starts at 8:00 and index 2 at 8:30.
    if (minutesApart > 0)
        start = start.addSecs(60LL * minutesApart * index);
    return {start, end};
}

void CreateMissingVisits(std::vector<TWizyta>& visits, const VisitPanel& panel, int minutesApart)
{
    // The index also counts visits that already exist, so skipping them does not move the others.
    // WriteRealisation computes the times again by index and needs the same order and the same
    // minutesApart to arrive at the same start.
    for (int i = 0; i < int(visits.size()); ++i) {
        if (visits[i].visit > 0)
            continue;
        const auto [start, end] = VisitTimes(visits[i], panel, i, minutesApart);
        visits[i].visit = TPF_Gabinet_FunDod::CreateVisit({.patient = visits[i].patient,
                                                           .cell = panel.cell,
                                                           .leadingUser = panel.leadingUser,
                                                           .start = start,
                                                           .end = end,
                                                           .kind = panel.kind,
                                                           .admissionMode = panel.admissionMode});
        // WriteRealisation reads this mark: a visit made here is not asked for an open
        // appointment, and its diagnoses are not treated as those of a visit found on the same
        // day.
        visits[i].created = true;
    }
}

// Has to run inside the save's transaction, because with autocommit the row lock would end with
// the SELECT. A booking of 0 means that the save has none.
void ClaimBooking(int booking)
{
    if (booking == 0)
        return;
    // The row stays locked until the save ends, so a second desk waits here and then sees it realised.
    const QString status =
        db::Scalar<QString>(R"sql(SELECT status FROM ter_wydarzenie WHERE id_wydarzenia = :0 FOR UPDATE)sql", booking);
    if (status == StatusLetter(BookingStatus::Realised))
        throw Error("Wizyta z tej rezerwacji została już zapisana na innym stanowisku.");
}

Diagnoses StoredDiagnoses(int visit)
{
    // Only final diagnoses with one of the four markers are taken. A slot without one stays empty,
    // and if a marker occurs twice the later entry wins.
    Diagnoses stored;
    for (const TRozpoznanie& diagnosis : TPF_Gabinet_FunDod::GetVisitDiagnoses(visit))
        for (int i = 0; i < 4; ++i)
            if (diagnosis.id_elecz == Diagnosis::kFinal && diagnosis.znacz_chor == kDiagnosisMarkers[i])
                stored[i] = diagnosis.kod_ch;
    return stored;
}

std::vector<TRozpoznanie> DiagnosisChanges(int visit, const Diagnoses& previous, const Diagnoses& present,
                                           bool attached)
{
    // For an attached visit `previous` is ignored, as the form never showed what that visit had.
    const Diagnoses stored = attached ? StoredDiagnoses(visit) : previous;
    std::vector<TRozpoznanie> changes;
    // Only slots that differ give an entry. From {"J06", "", "", ""} to {"J06", "I10", "", ""}
    // there is one, with marker WS1, an empty previous code and I10 as the new one; a cleared slot
    // gives an entry with an empty new code. QString treats null and empty as equal, so an unset
    // slot against an empty one is no change.
    for (int i = 0; i < 4; ++i)
        if (stored[i] != present[i])
            changes.push_back({.id_opi = visit,
                               .previousCode = stored[i],
                               .kod_ch = present[i],
                               .znacz_chor = kDiagnosisMarkers[i],
                               .id_elecz = Diagnosis::kFinal});
    return changes;
}

void WriteRealisation(const std::vector<TWizyta>& visits, const VisitPanel& panel, const OrderData& order,
                      const Diagnoses& previous, const Diagnoses& present, const SaveContext& context)
{
    // Comes before the first write, so that two desks saving the same booking are put in sequence
    // before either touches a visit.
    ClaimBooking(context.booking);
    // There are three cases. B and K store neither a referral nor order data; Q sets
    // czy_skierowanie but leaves the order columns NULL and points id_opi_skier at the continued
    // visit; any other mode stores the data of the order.
    const bool withReferral = !HasNoReferral(panel.admissionMode);
    const bool fromOrder = withReferral && panel.admissionMode != u"Q";
    // It is also what the statement gets for ubezp_pac, so the payer's branch is read from the
    // patient's row at the time of the save. The entitlements come from there only where the
    // panel's text is empty.
    const Variant null = Variant::Null();
    for (int i = 0; i < int(visits.size()); ++i) {
        const TWizyta& visit = visits[i];
        // The book year is taken from the start and, for kind P, the contract year from the end. A
        // visit from 31 December 2023 to 1 January 2024 thus gets 2023 in ks_amb and 2024 in
        // umowa_rok_nfz.
        const auto [start, end] = VisitTimes(visit, panel, i, context.minutesApart);
        // Looks at the coupon numbers stored in opieka, and only when the form had no coupon
        // before the save. The realisation state in rum_kupon is guarded separately by the
        // statement below.
        if (context.formCoupon.isEmpty() && IsCouponUsedByVisit(visit.coupon, visit.visit))
            throw Error("Kupon został już wykorzystany, proszę wybrać inny kupon.");
        // An existing visit that still has an active appointment, saved without a booking, is not
        // closed and keeps its status_gab. In every other case it is closed with 'WYP'. The
        // statement never reopens a closed visit, since it combines the old flag with OR.
        const bool keepOpen =
            context.booking == 0 && !visit.created && TPF_Gabinet_FunDod::VisitHasActiveAppointment(visit.visit);
        // The visit, its coupon and its place in the ambulance book in one statement. A coupon that another visit
        // has realised stays with it, even where a desk waited for that visit's commit: the visit is then left as it
        // was, and the save refused.
        const int written = db::Execute(
            R"sql(
            WITH coupon AS (
                UPDATE rum_kupon
                   SET rodzaj_danych = :3, fl_recepta = '0', m_rejestracji = now(), status_real = 'R', id_opi = :30,
                       id_pac = :31
                 WHERE nr_kuponu = :4 AND (id_opi IS NULL OR id_opi = :30 OR status_real <> 'R')
                RETURNING 1),
            book AS (UPDATE ks_amb SET ks_przych_rok = :32, rowver = rowver + 1 WHERE id_opi = :30)
            UPDATE opieka
               SET id_inst_kier = :0, dt_skier = :1, czy_skierowanie = :2, tryb_przyj_skier = :3, kupon_rum_nr = :4,
                   id_lekarza_kier = :5, jos_kier_kod_res8 = :6, jos_kier_kod_res7 = :7,
                   ubezp_pac = coalesce(:8, (SELECT nullif(p.kod_kasa_ch, '') FROM pacjent p WHERE p.id_pac = :31)),
                   typ_zlec = :9,
                   tryb_przyj_amb = :10,
                   uprawnienia_po = coalesce(:11, (SELECT nullif(p.uprawnienia_po, '') FROM pacjent p WHERE p.id_pac = :31)),
                   uprawnienie_po = coalesce(:12, (SELECT nullif(p.uprawnienie, '') FROM pacjent p WHERE p.id_pac = :31)),
                   id_dok_inne = :13,
                   id_opi_skier = :14, czy_rat_zycie = :15, czy_eksport = :16, idk_jos = :17, dt_od = :18, dt_do = :19,
                   liczba_dni = :20, id_lek_prow = :21, kod_swiadcz = :22, kod_swiadcz_podtyp = :23,
                   kod_swiadcz_wersja = :24, r_wizyty = :25, umowa_nr_nfz = :26, umowa_rok_nfz = :27, id_sesja = :28,
                   czy_zamknieta = czy_zamknieta OR NOT :29::boolean,
                   status_gab = CASE WHEN :29::boolean THEN status_gab ELSE 'WYP' END
             WHERE id_opi = :30
               AND (EXISTS (SELECT 1 FROM coupon) OR NOT EXISTS (SELECT 1 FROM rum_kupon WHERE nr_kuponu = :4)))sql",
            fromOrder ? order.institution : null, fromOrder && order.date.isValid() ? Variant(order.date) : null,
            withReferral, panel.admissionMode, visit.coupon, fromOrder ? order.orderingPerson : null,
            fromOrder ? Text(order.resortCode8) : null, fromOrder ? Text(order.resortCode7) : null,
            null, fromOrder ? Text(order.orderingParty) : null, Text(panel.ambulatoryMode),
            Text(panel.entitlementsPo), Text(panel.entitlement), panel.otherDocument,
            panel.admissionMode == u"Q" ? panel.continuedVisit : null, panel.lifeSaving, panel.exported,
            Text(panel.cell), start, end, panel.dayCount, panel.leadingUser ? Variant(panel.leadingUser) : null,
            Text(panel.serviceCode), Text(panel.serviceSubtype), Text(panel.serviceVersion), Text(panel.kind),
            Text(panel.pozContract), panel.kind == u"P" && end.isValid() ? Variant(end.date().year()) : null,
            panel.session, keepOpen, visit.visit, visit.patient, start.date().year());
        // Zero rows alone do not prove that the coupon is taken, so rum_kupon is asked before
        // refusing. A coupon number that rum_kupon does not hold lets the visit be written.
        // Throwing matters here: PostgreSQL carries out the ks_amb part of the WITH even when the
        // visit itself is not updated, and the rollback has to undo it.
        if (written == 0 && IsCouponRealisedByAnotherVisit(visit.coupon, visit.visit))
            throw Error("Kupon został już wykorzystany, proszę wybrać inny kupon.");
        // The visit found on the same day keeps the diagnoses it has; a visit just made has none.
        const bool attached = context.formVisit == 0 && visits.size() == 1 && !visit.created;
        // An attached visit passes no previous codes, because DiagnosisChanges reads the stored
        // ones itself.
        TPF_Gabinet_FunDod::SaveVisitDiagnoses(
            DiagnosisChanges(visit.visit, attached ? Diagnoses{} : previous, present, attached));
        if (context.booking != 0) {
            TPF_Rezerwacje_FunDod::SetBookingPatient(context.booking, visit.patient);
            TPF_Rezerwacje_FunDod::SetBookingVisit(context.booking, visit.visit);
            TPF_Rezerwacje_FunDod::SetBookingStatus(context.booking, BookingStatus::Realised);
        } else if (!visit.created) {
            // Without a booking in the save, an existing visit may still have an appointment
            // linked through id_opi, which is moved on here. A visit just made has none.
            db::Execute(R"sql(UPDATE ter_wydarzenie SET status = 'W' WHERE id_opi = :0 AND status = 'G')sql",
                        visit.visit);
            // Can only match a visit that was kept open, because the statement above has set
            // status_gab to 'WYP' for the others.
            db::Execute(R"sql(UPDATE opieka SET status_gab = 'POB' WHERE id_opi = :0 AND status_gab = 'PO?')sql",
                        visit.visit);
        }
    }
}

void SavePosition(RowUpdate& change, const std::vector<TWizyta>& visits, bool bulk, bool byDates, int patient)
{
    // Set before any return, so that a row that is dropped, or replaced by copies, is marked as
    // dealt with too.
    change.applied = true;
    Dataset& position = change.row;
    // Deletion is decided before the emptiness test; otherwise a stored row whose columns are all
    // blank could not be deleted. It happens once, also in a bulk save.
    if (change.kind == UpdateKind::Delete) {
        TPF_RozlNfz_FunDod::DeletePositionFromDataset(position);
        return;
    }
    if (IsEmptyPosition(position))
        return;
    // The kind no longer matters here: one changed row and three visits give three new rows.
    if (bulk) {
        for (const TWizyta& visit : visits)
            InsertCopy(position, visit, byDates, patient);
        return;
    }
    // Outside a bulk save the position belongs to the first visit, whose id must already be filled
    // in. Without visits it is stored with no visit.
    position["id_opi"] = visits.empty() ? Variant::Null() : Variant(visits.front().visit);
    if (change.kind == UpdateKind::Insert)
        TPF_RozlNfz_FunDod::InsertPositionFromDataset(position, patient);
    else
        TPF_RozlNfz_FunDod::UpdatePositionFromDataset(position, patient);
}

void ReleaseCoupon(const QString& coupon)
{
    // id_opi is not cleared here. Status 'P' is enough to make the coupon usable again, since
    // WriteRealisation refuses only one that is 'R' for another visit.
    db::Execute(R"sql(
        UPDATE rum_kupon
           SET rodzaj_danych = NULL, fl_recepta = '0', m_rejestracji = NULL, status_real = 'P', id_opi_zlec = NULL
         WHERE nr_kuponu = :0)sql",
                coupon);
}

int CreateIssuingVisit(int patient, const OrderData& order)
{
    // Needs a valid order date, as an invalid QDate has no start of day. The visit starts and ends
    // at that same moment.
    const QDateTime day = order.date.startOfDay();
    return TPF_Gabinet_FunDod::CreateVisit({.patient = patient,
                                            .cell = order.cell,
                                            .leadingUser = order.orderingPerson.AsInt(),
                                            .start = day,
                                            .end = day,
                                            .kind = "X",
                                            .admissionMode = "B"});
}

namespace {

/// A prescription coupon is realised ("R") by its prescription, a referral's is given ("Z"); the issuing visit
/// becomes an order of the own institution.
void TakeCouponForDocument(const QString& kind, const CouponDocument& document)
{
    // The issuing visit goes into id_opi_zlec; id_opi, which WriteRealisation fills with the
    // realising visit, is left untouched.
    db::Execute(R"sql(
        UPDATE rum_kupon
           SET rodzaj_danych = :0, fl_recepta = CASE WHEN :0 = 'R' THEN '1' ELSE '0' END, m_rejestracji = now(),
               status_real = :0, id_opi_zlec = :1
         WHERE nr_kuponu = :2)sql",
                kind, document.visit, document.coupon);
    db::Execute(R"sql(UPDATE opieka SET typ_zlec = 'S' WHERE id_opi = :0)sql", document.visit);
}

Variant Nonzero(const Variant& value)
{
    // An ordering person of 0 means nobody and is stored as NULL, not as a user with the id 0.
    return value.IsNull() || value.AsString().isEmpty() || value.AsInt() == 0 ? Variant::Null() : value;
}

} // namespace

void WritePrescription(const CouponDocument& document)
{
    RozlNfz::TRecepta prescription;
    // Loaded before the assignments, so that the form's values replace the stored ones and not the
    // other way round.
    prescription.DbLoad(document.order.document);
    prescription.issueDate =
        document.order.date.isValid() ? Variant(document.order.date.startOfDay()) : Variant::Null();
    prescription.issuingUser = Nonzero(document.order.orderingPerson);
    prescription.issuingCell = document.order.cell;
    prescription.diagnosis = document.diagnosis;
    prescription.patient = document.patient;
    prescription.visit = document.visit;
    prescription.payer = document.payerBranch;
    prescription.number = document.coupon;
    // A blank id after the load marks a new prescription. Only then is the coupon taken; an update
    // leaves rum_kupon as it is.
    if (prescription.id.IsBlank()) {
        prescription.DbInsert();
        TakeCouponForDocument("R", document);
    } else
        prescription.DbUpdate();
}

void WriteReferral(const CouponDocument& document)
{
    RozlNfz::TSkierowanie referral;
    referral.DbLoad(document.order.document);
    // The ordering person is a user, while the referral names a doctor. A user with no doctor
    // leaves the referring doctor NULL.
    const std::optional<int> doctor = TPF_RozlNfz_FunDod::GetDoctorOfUser(document.order.orderingPerson.AsInt());
    referral.issueDate = document.order.date.isValid() ? Variant(document.order.date) : Variant::Null();
    referral.referringDoctor = doctor ? Variant(*doctor) : Variant::Null();
    referral.referringCell = Text(document.order.cell);
    referral.diagnosis = Text(document.diagnosis);
    referral.resortCode7 = Text(document.order.resortCode7);
    referral.resortCode8 = Text(document.order.resortCode8);
    referral.name = "Skierowanie";
    referral.patient = document.patient;
    referral.visit = document.visit;
    referral.payer = Text(document.payerBranch);
    referral.coupon = document.coupon;
    if (referral.id.IsBlank()) {
        referral.DbInsert();
        TakeCouponForDocument("Z", document);
    } else
        referral.DbUpdate();
}

void DeletePrescriptionOrder(const Variant& document, const QString& coupon)
{
    // The deletion and the release succeed or fail together; otherwise a coupon could be free
    // while its prescription still exists.
    db::InTransaction([&] {
        RozlNfz::TRecepta prescription;
        prescription.DbLoad(document);
        prescription.DbDelete();
        ReleaseCoupon(coupon);
    });
}

void DeleteReferralOrder(const Variant& document, const QString& coupon)
{
    // As with a prescription, the coupon must not become free unless the referral is gone.
    db::InTransaction([&] {
        RozlNfz::TSkierowanie referral;
        referral.DbLoad(document);
        referral.DbDelete();
        ReleaseCoupon(coupon);
    });
}

DeleteResult DeleteVisitData(int visit, const QString& coupon)
{
    if (TPF_Gabinet_FunDod::VisitHasActiveSettlement(visit))
        throw Error("Nie można usunać wizyty ponieważ istnieją aktywne pozycje rozliczeniowe lub niepotwierdzone "
                    "pozycje korygujące.");
    // A visit whose positions are all inactive passes the check above but still has positions, so
    // it is withdrawn and not deleted.
    if (!TPF_Gabinet_FunDod::IsVisitExported(visit) && !TPF_Gabinet_FunDod::VisitHasSettlementPositions(visit)) {
        db::InTransaction([&] {
            // The visit goes last, after the coupon and the bookings that refer to it have been
            // dealt with.
            ReleaseCoupon(coupon);
            TPF_Rezerwacje_FunDod::UndoVisitBookings(visit);
            TPF_Gabinet_FunDod::DeleteVisit(visit);
        });
        return DeleteResult::Deleted;
    }
    // The coupon and the bookings are not touched by this function on this path.
    return TPF_Gabinet_FunDod::WithdrawVisit(visit) ? DeleteResult::Withdrawn : DeleteResult::Kept;
}

} // namespace VisitCompletion
