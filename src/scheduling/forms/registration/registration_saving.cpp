/*
 * Writes a registration to the database, either as a new visit or as a correction of an existing
 * one. A new one locks the staff member's bookings, checks the time again, moves or creates the
 * booking, creates the visit and then links the two. A correction compares old and new field
 * values and touches the visit and its referral when something of theirs has changed, but rewrites
 * the appointment row regardless. Both paths read the dialog's current fields, so validation must
 * have run before them.
 */
#include "core/message_box.h"
#include "data/db.h"
#include "office/logic/visit_lifecycle.h"
#include "scheduling/forms/registration/registration_dialog.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/registration_books.h"
#include "scheduling/logic/resources.h"

using namespace TPF_Rezerwacje_FunDod;

// Returns the id of the appointment row that now stands for the registration, which may differ
// from the booking the dialog was opened with. The lock, the checks and the writes rely on one
// surrounding transaction, so that a throw halfway leaves nothing behind.
int TfTerRejestracja::InsertRegistration()
{
    const int patient = Field("id_pac").AsInt();
    const QString cell = Field("id_r_wyd").AsString();
    const QString staff = Field("idk_zas").AsString();
    const BookingDetails details{.patientId = patient,
                                 .scope = {staff, cell, Field("idk_zas_miejsca").AsString()},
                                 .time = {Field("dt_pocz").AsDateTime(), Field("dt_konc").AsDateTime()},
                                 .kind = Field("l_kat_dod").AsString(),
                                 .notes = Field("uwagi").AsString(),
                                 .nfzPayer = Field("czy_platnik_nfz") == "1"};
    // Validation asked outside the transaction; another desk may have taken the time since. Under the staff's lock
    // the check stays true until the commit.
    LockResourceBookings(staff);
    // If validation already met the collision, the user has agreed to it and is not asked again.
    // Otherwise a collision found here is new since then.
    if (!collided_)
        AskIf(Collides(details.scope, details.time.from), kCollisionQuestion);
    // Zero means a patient without a booking, for whom a row is created below.
    int booking = booking_;
    if (booking) {
        // Another desk may have registered it since the dialog opened.
        const QString status = LockBookingStatus(booking);
        // An empty status means that the row is gone; an arrived one means that the patient is
        // already registered. Going on would give one booking two visits.
        if (status.isEmpty() || IsArrivedStatus(status))
            throw Error("Rezerwacja została w międzyczasie zarejestrowana lub usunięta przez innego użytkownika.");
        // The move may hand back a different id. When the id is unchanged, notes, visit kind and
        // payer are written here; for a new id they are left to MoveBooking, which was given the
        // same details.
        const int moved = MoveBooking(booking, details);
        if (moved == booking)
            db::Execute(R"sql(
                UPDATE ter_wydarzenie SET uwagi = :1, l_kat_dod = :2, czy_platnik_nfz = :3 WHERE id_wydarzenia = :0)sql",
                        booking, details.notes, details.kind, Field("czy_platnik_nfz"));
        // From here on the moved row is the one that counts. If booking 500 became 742, the
        // patient, the status and the returned id all concern 742.
        booking = moved;
        SetBookingPatient(booking, patient);
    } else {
        booking = CreateBooking(details);
    }

    const QString mode = Field("tryb_przyj_skier").AsString();
    // The outer SELECT has no FROM, so it gives exactly one row even when the visit type or the
    // staff member is not found; the missing value is then null. That is why index 0 can be read
    // without a test.
    const db::Row who = db::Rows(R"sql(
        SELECT (SELECT idk_jos FROM ter_r_wydarz WHERE id_r_wyd = :0), (SELECT zas_uzy FROM zasob WHERE idk_zas = :1))sql",
                                 cell, staff)[0];
    // The leading user comes from the staff row itself, and GetResourceUser is asked when that
    // column is null.
    const int visit =
        TPF_Gabinet_FunDod::CreateVisit({.patient = patient,
                                         .cell = who[0].AsString(),
                                         .leadingUser = who[1].HasValue() ? who[1].AsInt() : GetResourceUser(staff),
                                         .start = details.time.from,
                                         .end = details.time.to,
                                         .kind = Field("r_wizyty").AsString(),
                                         .admissionMode = mode});
    // Referral data goes in when the admission mode is "S" and a referral date is given. Without
    // the date, the other referral fields are not saved here.
    if (mode == "S" && !Field("dt_skier").IsNull())
        TPF_Gabinet_FunDod::SetVisitReferralData(visit, {.date = Field("dt_skier").AsDate(),
                                                         .doctor = Field("id_lekarza_kier").AsInt(),
                                                         .institution = Field("id_inst_kier").AsInt(),
                                                         .orderingParty = Field("typ_zlec").AsString(),
                                                         .resortCode7 = Field("jos_kier_kod_res7").AsString(),
                                                         .resortCode8 = Field("jos_kier_kod_res8").AsString(),
                                                         .diseaseCode = Field("kod_ch").AsString(),
                                                         .remarks = Field("skier_uwagi").AsString()});
    // The link needs the visit's id, so it can be set only after CreateVisit. Status and link
    // change in one statement, so the row is not marked as registered without its visit.
    db::Execute(R"sql(UPDATE ter_wydarzenie SET status = 'G', id_opi = :1 WHERE id_wydarzenia = :0)sql", booking,
                visit);
    // Services get their visit id only on a commercial registration. This matches the question in
    // ValidateServices, which warns that the chosen services are dropped otherwise.
    if (Field("czy_komercyjna").AsBool()) {
        TPF_Gabinet_FunDod::MarkVisitCommercial(visit);
        StampServices(visit);
    }
    return booking;
}

void TfTerRejestracja::UpdateRegistration()
{
    const int visit = Field("id_opi").AsInt();
    const QString cell = Field("id_r_wyd").AsString();
    // A new visit type can belong to another unit, and the visit's book entry has to follow it.
    // The year passed is that of the visit's start, not of today.
    if (Field("id_r_wyd").OldValue() != Field("id_r_wyd").Value())
        MoveRegistrationToUnitBook(
            visit, Field("r_wizyty") == "H", GetVisitTypeUnit(cell),
            {Field("id_ksiegi").AsString(), Field("rok_ksiegi").AsInt(), Field("nr_ksiegi").AsInt()},
            Field("dt_pocz").AsDateTime().date().year());

    // True if at least one of the named fields differs from the value it was loaded with.
    const auto changed = [this](std::initializer_list<const char*> fields) {
        return std::any_of(fields.begin(), fields.end(),
                           [this](const char* field) { return Field(field).OldValue() != Field(field).Value(); });
    };
    // In an UPDATE, columns on the right side still hold the old row's values, so the CASE
    // compares the stored flag with the new one. Stored false and new true sets czy_eksport to
    // false, the reverse sets it to true, and an unchanged flag leaves czy_eksport as it was,
    // including a value set elsewhere.
    if (changed({"czy_komercyjna", "dt_konc", "dt_pocz", "id_r_wyd", "idk_zas", "r_wizyty", "tryb_przyj_skier"}))
        // A commercial visit is not reported to the payer.
        db::Execute(R"sql(
            UPDATE opieka
               SET czy_komercyjna = :1, czy_skierowanie = :2, dt_do = :3, dt_od = :4, id_lek_prow = :5, idk_jos = :6,
                   r_wizyty = :7, tryb_przyj_skier = :8,
                   czy_eksport = CASE WHEN czy_komercyjna IS DISTINCT FROM :1 THEN NOT CAST(:1 AS boolean)
                                      ELSE czy_eksport END
             WHERE id_opi = :0)sql",
                    visit, Field("czy_komercyjna").AsBool(), Field("tryb_przyj_skier") == "S", Field("dt_konc"),
                    Field("dt_pocz"), GetResourceUser(Field("idk_zas").AsString()), GetVisitTypeUnit(cell), Field("r_wizyty"),
                    Field("tryb_przyj_skier"));
    // Unlike on insertion, neither the admission mode nor the date is tested, so emptying a
    // referral field counts as a change and is passed on too.
    if (changed({"dt_skier", "id_inst_kier", "id_lekarza_kier", "jos_kier_kod_res7", "jos_kier_kod_res8", "kod_ch",
                 "skier_uwagi", "typ_zlec"}))
        TPF_Gabinet_FunDod::SetVisitReferralData(visit, {.date = Field("dt_skier").AsDate(),
                                                         .doctor = Field("id_lekarza_kier").AsInt(),
                                                         .institution = Field("id_inst_kier").AsInt(),
                                                         .orderingParty = Field("typ_zlec").AsString(),
                                                         .resortCode7 = Field("jos_kier_kod_res7").AsString(),
                                                         .resortCode8 = Field("jos_kier_kod_res8").AsString(),
                                                         .diseaseCode = Field("kod_ch").AsString(),
                                                         .remarks = Field("skier_uwagi").AsString()});
    // Runs without a change test. If only the notes were edited, this is the one statement
    // executed. Status and visit link are left out, so the row stays registered to the same visit.
    db::Execute(R"sql(
        UPDATE ter_wydarzenie
           SET czy_platnik_nfz = :1, dt_konc = :2, dt_pocz = :3, dt_tworz = :4, id_pac = :5, id_r_wyd = :6,
               idk_zas = :7, idk_zas_miejsca = :8, l_kat_dod = :9, uwagi = :10
         WHERE id_wydarzenia = :0)sql",
                GetKeyValue(kRegisteredKey), Field("czy_platnik_nfz"), Field("dt_konc"), Field("dt_pocz"),
                Field("dt_tworz"), Field("id_pac"), cell, Field("idk_zas"), Field("idk_zas_miejsca"),
                Field("l_kat_dod"), Field("uwagi"));
}
