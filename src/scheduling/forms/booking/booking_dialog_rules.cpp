/*
 * Gathers the booking dialog's inputs into one Values record, checks it with the user and stores
 * it as a new booking row. Book runs the chain Collect, ValidateBooking, Save. Validation leaves
 * its findings in linked_, rescheduleEntry_ and collided_, and Save acts on them, so Save relies
 * on a validation of the same values just before it. Changing a booking follows the same path: the
 * old row is cancelled and a new one refers back to it. A needed queue entry is made after the
 * booking has been stored.
 */
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "platform/ui/leaving.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/booking/booking_dialog.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/schedules.h"

using namespace TPF_Rezerwacje_FunDod;

namespace {

const QString kCollisionQuestion = "Rezerwacja koliduje z inną rezerwacją.\r\n\r\nCzy kontynuować?";

QString DateAndTime(const QDateTime& moment)
{
    return FormatDateTime(moment, "yyyy-mm-dd hh:nn");
}

} // namespace

TfTerRezerwacja::Values TfTerRezerwacja::Collect()
{
    // Comes first so that a value still being typed in the focused editor reaches the inputs read
    // below.
    FlushFocusedEditor();
    Values values;
    // The selected slot row decides the place; the input is the fallback when there are no slots
    // or the row names no place.
    QString place = dsetSloty_.IsEmpty() ? QString() : dsetSloty_["miejsce"].AsString();
    if (place.isEmpty())
        place = Input("idk_zas_miejsca").AsString();
    values.scope = {Input("idk_zas").AsString(), Input("id_r_wyd").AsString(), place};
    values.date = Input("data").AsDate();
    values.time = Input("godzina").AsTime();
    values.kind = Input("l_kat_dod").AsString();
    values.duration = Duration();
    // Without both parts, start and end stay invalid. For example, 10:15 with a duration of 20
    // gives an end 1200 seconds later, at 10:35.
    if (values.date.isValid() && values.time.isValid()) {
        values.start = QDateTime(values.date, values.time);
        values.end = values.start.addSecs(60LL * values.duration);
    }
    values.patient = Input("id_pac").AsInt();
    values.name = Input("nazwisko").AsString().trimmed();
    values.pesel = Input("pesel").AsString().trimmed();
    values.contact = Input("kontakt").AsString().trimmed();
    values.notes = Input("uwagi").AsString().trimmed();
    values.born = Input("data_ur").AsDate();
    values.nfzPayer = Input("czy_nfz").AsBool();
    // A change of a booking that already has a queue entry asks for no new one, because Save
    // carries the existing entry over to the new row.
    values.needsQueue =
        values.nfzPayer && values.patient && !(IsChange() && queueEntry_) && Input("wymaga_kolejki").AsBool();
    return values;
}

// Goes from missing data, which is refused, to doubtful data, which the user may accept. The order
// matters: the later checks use the resource, start and end that the first ones have established.
void TfTerRezerwacja::ValidateBooking(const Values& values)
{
    // An earlier attempt may have stopped halfway, so its answers must not leak into this one.
    linked_ = false;
    rescheduleEntry_ = false;
    Refuse(values.scope.resource.isEmpty(), "idk_zas", "Nie określono personelu.");
    Refuse(values.scope.visitType.isEmpty(), "id_r_wyd", "Nie określono komórki organizacyjnej.");
    Refuse(values.scope.place.isEmpty(), "idk_zas_miejsca", "Nie określono miejsca.");
    Refuse(!values.date.isValid(), "data", "Nie określono daty rezerwacji.");
    // Midnight counts as no time given, so a booking cannot start at 00:00.
    Refuse(!values.time.isValid() || values.time == QTime(0, 0), "godzina", "Nie określono godziny rezerwacji.");
    AskIf(values.start < Now(), "Wybrano datę wsteczną rezerwacji.\r\n\r\nCzy kontynuować?");
    Refuse(values.duration == 0, "czas", "Nie określono czasu trwania wizyty.");
    // An end at exactly midnight belongs to the next day: 23:40 with 20 minutes is refused, with
    // 19 minutes it passes.
    Refuse(values.end.date() != values.date, "czas", "Rezerwacja może obowiązywać tylko w jednym dniu.");
    Refuse(values.patient == 0 && values.name.isEmpty(), "id_pac", "Nie określono pacjenta.");
    if (IsChange()) {
        // An entry counts as linked while it is active. An active entry needs an NFZ payer, hence
        // the refusal below; a deactivated one does not hold the change back.
        linked_ = queueEntry_ != 0 && !TPF_Kolejki_FunDod::IsEntryDeactivated(queueEntry_);
        Refuse(linked_ && !values.nfzPayer,
               "Rezerwacja nie może być zmieniona, ponieważ istnieje aktywna pozycja w kolejce oczekujących.\r\n"
               "W pierwszej kolejności należy usunąć pozycję z kolejki oczekujących.");
        if (!TMessageBox::Question(Format("Czy chcesz zmienić rezerwację z dnia %s na dzień %s?",
                                          DateAndTime(oldStart_), DateAndTime(values.start))))
            throw Abort();
    }
    if (const auto block = GetBlockReason(values.scope.resource, {values.start, values.end}))
        AskIf(true, Format("Rezerwacja w trakcie blokady (przyczyna: %s).\r\n\r\nCzy kontynuować?", block->name));
    // Tests the start alone against the schedule, while the block check above takes the whole
    // period.
    AskIf(!IsTimeInSchedule(values.scope.resource, values.scope.visitType, values.start),
          "Rezerwacja poza obowiązującym harmonogramem.\r\n\r\nCzy kontynuować?");
    // The booking's own key goes along because the row being changed is still stored at this
    // point. The result is kept so that Save does not repeat a question already answered.
    collided_ = HasCollidingBooking(values.scope, values.start, GetKeyValue(kBookingKey).AsInt());
    AskIf(collided_, kCollisionQuestion);
    if (values.patient)
        if (const auto other =
                FindPatientBookingOnDay(values.patient, values.date, GetKeyValue(kBookingKey).AsInt(), "PG"))
            AskIf(true, Format("Pacjent posiada już rezerwację w tym dniu (data: %s, do: %s).\r\n\r\nCzy kontynuować?",
                               DateAndTime(other->start), other->staffName));
    // Uses the counts of the last GenerateSlots run. A capacity of 0 means no limit is checked;
    // with 12 places the question appears from 12 bookings on.
    AskIf(counts_.capacity > 0 && counts_.booked >= counts_.capacity,
          "Limit rezerwacji dla harmonogramu został przekroczony.\r\n\r\nCzy kontynuować?");
    if (IsChange() && linked_)
        if (const auto entry = TPF_Kolejki_FunDod::GetEntryDetails(queueEntry_);
            entry && entry->plannedDate != values.start)
            rescheduleEntry_ =
                TMessageBox::Question(Format("Rezerwacja powiązana z pozycją w kolejce oczekujących.\r\n"
                                             "Czy chcesz zmienić planowaną datę realizacji pozycji z %s na %s?",
                                             DateAndTime(entry->plannedDate), DateAndTime(values.start)));
    ValidateServices(values.nfzPayer);
}

// Returns the id of the inserted row, which differs from the old id when a booking is changed.
// Everything inside the transaction succeeds or fails together, so a failed insert does not leave
// the old booking cancelled.
int TfTerRezerwacja::Save(const Values& values)
{
    // An empty referral is stored as none.
    const bool referred = !referral_["dt_skier"].IsNull();
    const auto referral = [&](const char* field) { return referred ? referral_[field].Value() : Variant::Null(); };
    // A struck-off entry stays with the new row, as with the old one; a deleted one is gone.
    const int entry = queueEntry_ && (linked_ || db::Exists(R"sql(
                                          SELECT 1 FROM plan_przyjecie WHERE id_plan_przyj = :0)sql",
                                                            queueEntry_))
                          ? queueEntry_
                          : 0;
    return db::InTransaction([&] {
        const int old = GetKeyValue(kBookingKey).AsInt();
        // Validation asked outside the transaction; another desk may have booked the slot since. Under the
        // resource's lock the check stays true until the commit; No rolls back and keeps the dialog as typed.
        LockResourceBookings(values.scope.resource);
        // Skipped when the user has already accepted a collision during validation.
        if (!collided_)
            AskIf(HasCollidingBooking(values.scope, values.start, old), kCollisionQuestion);
        // The old row is kept with a new status, and the insert stores its id in id_wyd_poprz,
        // which chains the versions of a booking.
        if (old)
            SetBookingStatus(old, BookingStatus::Cancelled);
        const int id = db::Scalar<int>(
            R"sql(
            INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, dt_tworz, uzy_tworz,
                                        id_plan_przyj, uwagi, id_pac, pac_nii, pac_pesel, pac_data_ur, pac_kontakt,
                                        czy_platnik_nfz, l_kat_dod, id_wyd_poprz, dt_skier, id_lekarza_kier, typ_zlec,
                                        id_inst_kier, jos_kier_kod_res7, jos_kier_kod_res8, kod_chor, uwagi_kier)
            VALUES (:0, :1, :2, :3, :4, 'P', localtimestamp, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15,
                    :16, :17, :18, :19, :20, :21, :22, :23)
            RETURNING id_wydarzenia)sql",
            values.scope.resource, values.scope.visitType, values.scope.place, values.start, values.end,
            Variant(AppCtxGeneral().GetUserId()).NullIfZero(), Variant(entry).NullIfZero(), values.notes,
            Variant(values.patient).NullIfZero(), values.name, values.pesel,
            values.born.isValid() ? Variant(values.born) : Variant::Null(), values.contact, values.nfzPayer ? "1" : "0",
            values.kind, Variant(old).NullIfZero(), referral("dt_skier"), referral("id_lekarza_kier"),
            referral("typ_zlec"), referral("id_inst_kier"), referral("jos_kier_kod_res7"),
            referral("jos_kier_kod_res8"), referral("kod_ch"), referral("skier_uwagi"));
        if (linked_ && rescheduleEntry_)
            RescheduleLinkedQueueEntry(queueEntry_, values.start);
        // An NFZ booking stores no chosen services; ValidateServices has asked the user about
        // dropping them.
        if (!values.nfzPayer)
            SaveServices(id);
        return id;
    });
}

void TfTerRezerwacja::Book()
{
    const Values values = Collect();
    ValidateBooking(values);
    const int id = Save(values);
    // Runs after the transaction, so the booking stays stored even if no entry comes back. The id
    // is linked only when the activity returns a single value named id_poz.
    if (values.needsQueue) {
        const TStructuredData entry = Flow().CallActivity(
            booking_activity::kNewQueueEntry,
            CreateActivityInputFrom(RetrieveAFData(TBryAFDataKind::StartedActivity, booking_activity::kNewQueueEntry)));
        if (entry.IsSimple() && entry.IsNamed("id_poz") && entry.GetValue().HasValue())
            SetBookingQueueEntry(id, entry.GetValue().AsInt());
    }
    Flow().FinishActivity(TStructuredData("id_wyd", id));
}
