// Registering a patient who has come: for a booking, or unannounced.
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "office/logic/visit_lifecycle.h"
#include "scheduling/logic/bookings.h"

namespace TPF_Gabinet_FunDod {

namespace {

using TPF_SysAdmin_FunDod::GetDefaultVisitKind;

// What both ways of registering boil down to, so that CreateVisitFor need not know which one was
// taken. For an unannounced patient the referral keeps its default, and its invalid date marks the
// visit as not referred.
struct Appointment {
    QString cell;
    int staffUser;
    QDateTime start;
    QDateTime end;
    IncomingReferral referral = {};
};

// The joins are inner ones: a booking whose type or resource row is missing gives the same error
// as a booking that does not exist.
Appointment BookedAppointment(int booking)
{
    const db::Result found = db::Rows(R"sql(
        SELECT t.idk_jos, z.zas_uzy, w.dt_pocz, w.dt_konc, w.dt_skier, w.id_lekarza_kier, w.id_inst_kier, w.typ_zlec,
               w.jos_kier_kod_res7, w.jos_kier_kod_res8, w.kod_chor, w.uwagi_kier
          FROM ter_wydarzenie w
          JOIN ter_r_wydarz t ON t.id_r_wyd = w.id_r_wyd
          JOIN zasob z ON z.idk_zas = w.idk_zas
         WHERE w.id_wydarzenia = :0)sql",
                                      booking);
    if (found.IsEmpty())
        throw Error("Nie znaleziono rezerwacji.");
    const db::Row row = found[0];
    // Staff user and times come from the booking, not from the logged-in user or the current time.
    return {.cell = row["idk_jos"].AsString(),
            .staffUser = row["zas_uzy"].AsInt(),
            .start = row["dt_pocz"].AsDateTime(),
            .end = row["dt_konc"].AsDateTime(),
            .referral = {.date = row["dt_skier"].AsDate(),
                         .doctor = row["id_lekarza_kier"].AsInt(),
                         .institution = row["id_inst_kier"].AsInt(),
                         .orderingParty = row["typ_zlec"].AsString(),
                         .resortCode7 = row["jos_kier_kod_res7"].AsString(),
                         .resortCode8 = row["jos_kier_kod_res8"].AsString(),
                         .diseaseCode = row["kod_chor"].AsString(),
                         .remarks = row["uwagi_kier"].AsString()}};
}

/// Lasts as long as is usual for the type, but never past midnight.
Appointment UnannouncedAppointment(const QString& visitType, const QDateTime& start)
{
    const db::Result type =
        db::Rows(R"sql(SELECT idk_jos, okr_rez_typo FROM ter_r_wydarz WHERE id_r_wyd = :0)sql", visitType);
    if (type.IsEmpty())
        throw Error("Nie znaleziono rodzaju wizyty.");
    // The visit is led by the logged-in user. The type's length is in minutes, hence the factor
    // 60. A start at 23:50 with 30 minutes would end at 00:20 the next day, so std::min cuts it to
    // the last moment of the starting day.
    return {.cell = type[0]["idk_jos"].AsString(),
            .staffUser = AppCtxGeneral().GetUserId(),
            .start = start,
            .end = std::min(start.addSecs(60 * type[0]["okr_rez_typo"].AsInt64()), start.date().endOfDay())};
}

// A user with several resources gets the one with the lowest idk_zas, so the choice is the same
// each time; a user with none gets "GABINET".
QString ResourceOfUser(int user)
{
    return db::Scalar(R"sql(SELECT idk_zas FROM zasob WHERE zas_uzy = :0 ORDER BY idk_zas)sql", user)
        .Or("GABINET")
        .AsString();
}

// A valid referral date decides the admission mode: it gives "S" whatever the staff defaults say.
// Otherwise the default mode applies, or "B" when none is set. The referral data is written after
// CreateVisit because it needs the new visit's number.
int CreateVisitFor(int patient, const Appointment& appointment, const TParDomPers& defaults)
{
    const bool isReferred = appointment.referral.date.isValid();
    const QString usualMode = defaults.RodzPrzyj.isEmpty() ? "B" : defaults.RodzPrzyj;
    const int visit = CreateVisit({.patient = patient,
                                   .cell = appointment.cell,
                                   .leadingUser = appointment.staffUser,
                                   .start = appointment.start,
                                   .end = appointment.end,
                                   .kind = defaults.Wizyta.isEmpty() ? GetDefaultVisitKind() : defaults.Wizyta,
                                   .admissionMode = isReferred ? "S" : usualMode});
    if (isReferred)
        SetVisitReferralData(visit, appointment.referral);
    return visit;
}

} // namespace

// A booking of 0 means an unannounced patient, and only then are start and visitType used.
// Everything runs in one transaction, so a failure halfway should leave neither a visit without
// its booking nor the reverse.
BookedVisit CreateVisitFromAppointment(int booking, int patient, const QDateTime& start, const QString& visitType)
{
    return db::InTransaction([&] {
        const Appointment appointment =
            booking != 0 ? BookedAppointment(booking) : UnannouncedAppointment(visitType, start);
        // These are the defaults of the person who leads the visit, who may differ from the user
        // at the keyboard.
        const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadUserStaffDefaults(appointment.staffUser);
        const int visit = CreateVisitFor(patient, appointment, defaults);

        // An existing booking just receives the patient. For an unannounced one the new number is
        // written back into the booking parameter, so the link and the result below work the same
        // for both.
        if (booking != 0)
            TPF_Rezerwacje_FunDod::SetBookingPatient(booking, patient);
        else
            booking = TPF_Rezerwacje_FunDod::CreateBooking({.patientId = patient,
                                                            .scope = {.resource = ResourceOfUser(appointment.staffUser),
                                                                      .visitType = visitType,
                                                                      .place = "PRZYCH"},
                                                            .time = {appointment.start, appointment.end},
                                                            .kind = defaults.RodzWizyty});
        TPF_Rezerwacje_FunDod::SetBookingVisit(booking, visit);
        return BookedVisit{visit, booking};
    });
}

} // namespace TPF_Gabinet_FunDod
