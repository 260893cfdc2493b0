/*
 * Registers a patient's visit, from a booking or without one, and corrects an existing
 * registration. Opening fills a new record from the keys or the booking. Change handlers then
 * derive dt_pocz and dt_konc from day, time and duration, and several of them refill the slot
 * list, whose current row in turn sets the time. reacting_ breaks that circle: while it is set,
 * the handlers that test it do not treat a write as the user's choice. Accepting saves through
 * InsertRegistration or UpdateRegistration and ends the activity with id_wyd, unless the form
 * stays open.
 */
#include "scheduling/forms/registration/registration_dialog.h"

#include "commercial/forms/insurance/patient_insurance.h"
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/controls/dict_edit.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/booking/slot_columns.h"
#include "scheduling/forms/registration/referral_dialog.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/schedules.h"
#include "scheduling/logic/slot_generator.h"

#include <QApplication>

using namespace booking_activity;

namespace {

using TPF_SysAdmin_FunDod::GetDefaultVisitKind;
// A value of tryb_przyj_skier. The referral dialog uses the same letter for typ_zlec, which is a
// different field, so the two constants are not interchangeable.
constexpr auto kOnReferral = "S";

} // namespace

TfTerRejestracja::TfTerRejestracja() = default;
TfTerRejestracja::~TfTerRejestracja() = default;

void TfTerRejestracja::Build()
{
    SetCaption("Rejestracja");
    // Finds an event by the registered key, and just with status 'G' and a visit. The book columns
    // come from hospitalizacja when r_wizyty is 'H' and from ks_amb otherwise, so the form has one
    // set of them for both kinds of visit.
    Query(R"sql(
        SELECT w.id_wydarzenia, w.id_pac, p.imiona, p.nazwisko, p.pesel, p.plec, w.idk_zas, w.id_r_wyd,
               w.idk_zas_miejsca, w.dt_pocz, w.dt_konc, CAST(w.dt_pocz AS date) AS data,
               CAST(w.dt_pocz AS time) AS godzina,
               CAST(EXTRACT(EPOCH FROM w.dt_konc - w.dt_pocz) / 60 AS integer) AS czas_trwania, w.dt_tworz,
               w.czy_platnik_nfz, w.l_kat_dod, w.uwagi, w.id_opi, o.czy_komercyjna, o.r_wizyty, o.tryb_przyj_skier,
               o.dt_skier, o.id_inst_kier, o.id_lekarza_kier, o.jos_kier_kod_res7, o.jos_kier_kod_res8,
               o.skier_uwagi, o.typ_zlec, c.kod_ch,
               CASE WHEN o.r_wizyty = 'H' THEN h.idk_ks_glo ELSE k.idk_ks_przych END AS id_ksiegi,
               CASE WHEN o.r_wizyty = 'H' THEN h.ks_glo_rok ELSE k.ks_przych_rok END AS rok_ksiegi,
               CASE WHEN o.r_wizyty = 'H' THEN h.ks_glo_nr ELSE k.ks_przych_nr END AS nr_ksiegi
          FROM ter_wydarzenie w
          JOIN opieka o ON o.id_opi = w.id_opi
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN chor_rozp c ON c.id_opi = o.id_opi AND c.id_elecz = 'ROSKI' AND c.znacz_chor = 'ZAS'
          LEFT JOIN ks_amb k ON k.id_opi = o.id_opi
          LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi
         WHERE w.id_wydarzenia = :idwyd AND w.status = 'G')sql")
        .Link("idwyd", Key{kRegisteredKey})
        .Id("id_wydarzenia");
    // The activity ends with the accept, so nothing is read again.
    datamgrMain.refreshAfterAccept = false;
    Query(dsetUslugiWybrane_, VisitServices::Sql()).Link("idopi", "id_opi", "id_opi");
    Query(unpaid_, UnpaidServices::Sql()).Link("idpac", "id_pac");
    // The query joins several tables, so the row is marked as applied and the writing is done
    // here. Changed insurance data are accepted after the registration, for a new and a corrected
    // one alike.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) {
        update.applied = true;
        if (update.kind == UpdateKind::Insert) {
            // The row takes its id too, which the accept hands back as the key: a form that stays reads it again.
            const int booking = InsertRegistration();
            update["id_wydarzenia"] = booking;
            SetKeyValue(kRegisteredKey, booking);
        } else if (update.kind == UpdateKind::Modify)
            UpdateRegistration();
        if (insurance_ && insurance_->IsModified())
            insurance_->datamgrMain.AcceptData();
    };

    // No query stands behind this table. FillSlotTable fills it, and the slot methods below read
    // it by these names.
    for (const auto& [field, type] : std::vector<std::pair<const char*, FieldType>>{
             {"godzina", FieldType::Time},
             {"dlugosc", FieldType::Integer},
             {"czy_nfz", FieldType::String},
             {"miejsce", FieldType::String},
             {"pacjent", FieldType::String},
             {"uwagi", FieldType::String},
             {"rodzaj_wizyty", FieldType::String},
             {"nazwa_miejsca", FieldType::String},
             {"numer", FieldType::Integer},
             {"status", FieldType::String},
             {"id_wyd", FieldType::Integer},
             {"kolor", FieldType::Integer},
             {"id_pac", FieldType::Integer},
         })
        dsetSloty_.AddField(field, type);
    dsetSloty_.Open();
    // A call without a field is taken as a move to another row, which chooses that slot; a change
    // of a single value is ignored.
    dsSloty_.onDataChange = [this](::Field* field) {
        if (!field)
            SlotChosen();
    };
    DefineReferralRecord(referral_);

    Field("data").onChange = [this] { DateChanged(); };
    Field("idk_zas").onChange = [this] { StaffChanged(); };
    Field("id_r_wyd").onChange = [this] { VisitTypeChanged(); };
    Field("idk_zas_miejsca").onChange = [this] {
        if (!reacting_)
            RefreshSlots();
    };
    Field("godzina").onChange = [this] { TimeChanged(); };
    Field("czas_trwania").onChange = [this] { DurationChanged(); };
    // dt_tworz follows the start of the visit, so moving the visit moves it as well.
    Field("dt_pocz").onChange = [this] { Field("dt_tworz") = Field("dt_pocz").Value(); };
    Field("id_pac").onChange = [this] { PatientChanged(); };
    SetContent(Layout());
    EmbedChoicePanel();
}

void TfTerRejestracja::IntActInitiateExecute()
{
    // Another desk may have registered it, or the list may have handed over a registered row: that is a walk-in.
    if (const int booking = GetKeyValue(kBookingKey).AsInt()) {
        const QString status =
            db::Scalar(R"sql(SELECT status FROM ter_wydarzenie WHERE id_wydarzenia = :0)sql", booking).AsString();
        // An arrived status, or an empty one as when no row is found, gives 0, which InitNewRecord
        // takes as a registration without a booking.
        booking_ = IsArrivedStatus(status) || status.isEmpty() ? 0 : booking;
    }
}

QString TfTerRejestracja::GetFormTitle()
{
    return Markup("Rejestracja - <B>%1 %2</B> (%3), %4", Field("nazwisko").AsString(), Field("imiona").AsString(),
                  Field("plec").AsString(), Field("pesel").AsString());
}

// Gives an activity called from the form the current patient as its selection. Without a patient
// the record stays empty instead of holding a null.
TStructuredData TfTerRejestracja::RetrieveAFData(TBryAFDataKind /*kind*/, int /*activityId*/)
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    if (!Field("id_pac").IsNull())
        selection.Put(booking_path::kPatient, Field("id_pac"));
    return selection;
}

// The referral entry is open while the admission mode is kOnReferral, the same condition under
// which Correct keeps the referral fields.
bool TfTerRejestracja::IsActivityCallEnabled(int code)
{
    if (code == call::Tagged(tag::kRegistrationReferral))
        return Field("tryb_przyj_skier") == kOnReferral;
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

// Values go in from the general to the particular, because a later assignment overwrites what the
// change handlers filled in for an earlier one. The fallbacks at the end touch just the fields
// that are still empty.
void TfTerRejestracja::InitNewRecord()
{
    {
        // Under the guard TimeChanged does not compute from a half-filled record. Seconds are
        // dropped, so 09:41:37 gives 09:41. PatientChanged does not test the guard and therefore
        // still fills in the name.
        const ScopedValue quiet(reacting_, true);
        const QDateTime now = Now();
        dsetMain.Set({{"data", now.date()},
                      {"godzina", QTime(now.time().hour(), now.time().minute())},
                      {"id_pac", GetKeyValue(kPatientKey)}});
    }
    if (!booking_) {
        // These defaults come before the keys because setting idk_zas runs StaffChanged, which may
        // replace the last two with the staff member's own. Staff in turn precedes the visit type,
        // so that a type given as a key prevails over the proposed one.
        dsetMain.Set({{"czy_komercyjna", false}, {"r_wizyty", "P"}, {"tryb_przyj_skier", "B"}});
        const std::vector<std::pair<KeyIndex, const char*>> given{
            {kStaffKey, "idk_zas"}, {kVisitTypeKey, "id_r_wyd"}, {kPlaceKey, "idk_zas_miejsca"}};
        for (const auto& [key, field] : given)
            if (GetKeyValue(key).HasValue())
                Field(field) = GetKeyValue(key);
    } else {
        LoadBookingValues();
        LoadBookingServices();
    }
    // The kind of visit has to be settled first, since a missing czy_komercyjna is derived from
    // it: "X" gives true, another kind false.
    if (Field("r_wizyty").IsBlank())
        Field("r_wizyty") = GetDefaultVisitKind();
    if (Field("czy_komercyjna").IsNull())
        Field("czy_komercyjna") = Field("r_wizyty") == "X";
    if (Field("tryb_przyj_skier").IsBlank())
        Field("tryb_przyj_skier") = "B";
}

// SetDictionaryParams and RebuildDurations return early while their controls are missing, so both
// run here for the values that the record holds once the form has started.
void TfTerRejestracja::AfterStart()
{
    FeedChoicePanel();
    SetDictionaryParams();
    RebuildDurations();
    RefreshSlots();
}

void TfTerRejestracja::LoadBookingValues()
{
    const auto found = db::FirstRow(R"sql(
        SELECT czy_platnik_nfz, dt_pocz, dt_skier, id_inst_kier, id_lekarza_kier, id_r_wyd, idk_zas, idk_zas_miejsca,
               jos_kier_kod_res7, jos_kier_kod_res8, kod_chor, l_kat_dod, typ_zlec, uwagi, uwagi_kier,
               CAST(EXTRACT(EPOCH FROM dt_konc - dt_pocz) / 60 AS integer) AS czas_trwania
          FROM ter_wydarzenie WHERE id_wydarzenia = :0 AND status = 'P')sql",
                                    booking_);
    // A booking that no longer has status 'P' loads nothing, and the fallbacks of InitNewRecord
    // apply.
    if (!found)
        return;
    const db::Row& row = *found;
    Field("czy_komercyjna") = row["czy_platnik_nfz"] == "0";
    // idk_zas has to come first. Its handler may fill in a visit type, l_kat_dod and a duration,
    // which the booking's own values then replace.
    for (const char* field : {"idk_zas", "id_r_wyd", "idk_zas_miejsca", "l_kat_dod", "uwagi"})
        Field(field) = row[field];
    // A booking for today at 10:20 opens with 10:20. One for another day keeps the current time,
    // because the record's date is today.
    if (row["dt_pocz"].AsDate() == Field("data").AsDate())
        Field("godzina") = row["dt_pocz"].AsDateTime().time();
    Field("czas_trwania") = row["czas_trwania"];
    // The referral date decides whether the booking has a referral; without it the other referral
    // columns are not read. Two columns have other names in the record, hence their separate
    // assignments.
    if (row["dt_skier"].HasValue()) {
        for (const char* field :
             {"dt_skier", "id_inst_kier", "id_lekarza_kier", "jos_kier_kod_res7", "jos_kier_kod_res8", "typ_zlec"})
            Field(field) = row[field];
        Field("kod_ch") = row["kod_chor"];
        Field("skier_uwagi") = row["uwagi_kier"];
        Field("tryb_przyj_skier") = kOnReferral;
    }
}

void TfTerRejestracja::SetDictionaryParams()
{
    const QString date = FormatDate(Field("data").AsDate(), "yyyy-mm-dd");
    const QString staff = Field("idk_zas").AsString();
    // The test of edPersonel_ stands for the three controls, as the other two are used below
    // without one of their own.
    if (!edPersonel_)
        return;
    // Parameters are set just when they differ, so the repeated calls from the handlers do not
    // touch unchanged dictionaries.
    if (edPersonel_->Params().par1 != date)
        edPersonel_->SetDictPar1(date);
    for (TtvSluEdit* edit : {edKomorka_, edMiejsce_})
        if (edit->Params() != DictParams{date, staff})
            edit->SetParams({date, staff});
}

void TfTerRejestracja::DateChanged()
{
    SetDictionaryParams();
    TimeChanged();
}

void TfTerRejestracja::StaffChanged()
{
    SetDictionaryParams();
    const QString staff = Field("idk_zas").AsString();
    if (reacting_ || staff.isEmpty()) {
        RefreshSlots();
        return;
    }
    // A single visit type on that day is filled in, and its handler VisitTypeChanged then sets the
    // default duration. The call of SetDefaultDuration further down is therefore reserved for the
    // case that no type was found.
    const QString type = TPF_Rezerwacje_FunDod::GetSingleVisitTypeOnDay(staff, Field("data").AsDate());
    if (!type.isEmpty())
        Field("id_r_wyd") = type;
    const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadResourceStaffDefaults(staff);
    if (!defaults.RodzPrzyj.isEmpty())
        Field("tryb_przyj_skier") = defaults.RodzPrzyj;
    if (!defaults.RodzWizyty.isEmpty())
        Field("l_kat_dod") = defaults.RodzWizyty;
    if (!defaults.Wizyta.isEmpty())
        Field("r_wizyty") = defaults.Wizyta;
    if (type.isEmpty())
        SetDefaultDuration();
    RefreshSlots();
}

// The list of durations has to be rebuilt for the new type before SetDefaultDuration selects from
// it. Under the guard the existing duration is kept.
void TfTerRejestracja::VisitTypeChanged()
{
    RebuildDurations();
    if (!reacting_)
        SetDefaultDuration();
    RefreshSlots();
}

void TfTerRejestracja::TimeChanged()
{
    if (reacting_)
        return;
    const QDate day = Field("data").AsDate();
    const QTime time = Field("godzina").AsTime();
    const int minutes = Field("czas_trwania").AsInt();
    // Without a time or a valid day neither end of the visit can be computed, so both are cleared
    // and no earlier value lingers.
    if (Field("godzina").IsNull() || !day.isValid()) {
        dsetMain.Set({{"dt_pocz", Variant::Null()}, {"dt_konc", Variant::Null()}});
        return;
    }
    const QDateTime start(day, time);
    Field("dt_pocz") = start;
    // 08:30 with 20 minutes ends at 08:50. A duration that is empty or below 1 leaves the end
    // empty while the start stands.
    Field("dt_konc") = minutes >= 1 ? Variant(start.addSecs(60LL * minutes)) : Variant::Null();
}

void TfTerRejestracja::DurationChanged()
{
    // The guard has to end with this block. Held any longer, it would make TimeChanged below
    // return at once and leave the old dt_konc standing.
    if (!Field("czas_trwania").IsNull() && Field("czas_trwania").AsInt() < 1) {
        QApplication::beep();
        const ScopedValue quiet(reacting_, true);
        Field("czas_trwania") = Variant::Null();
    }
    // With 25 in the field and 20 selected, the combo goes to index 0. DurationChosen ignores that
    // index, so the field keeps its 25.
    if (cmbCzasTrwania_ &&
        cmbCzasTrwania_->GetItemValue(cmbCzasTrwania_->ItemIndex()) != Field("czas_trwania").AsString())
        cmbCzasTrwania_->SetItemIndex(0);
    TimeChanged();
    RefreshSlots();
}

void TfTerRejestracja::PatientChanged()
{
    // When the patient is not found the four copied fields are cleared, so the form's title does
    // not go on showing the previous person.
    const auto patient =
        db::FirstRow(R"sql(SELECT imiona, nazwisko, pesel, plec FROM pacjent WHERE id_pac = :0)sql", Field("id_pac"));
    for (const char* field : {"imiona", "nazwisko", "pesel", "plec"})
        Field(field) = patient ? (*patient)[field] : Variant::Null();
}

void TfTerRejestracja::RebuildDurations()
{
    if (!cmbCzasTrwania_)
        return;
    const SlotDurations durations = ReadSlotDurations(Field("id_r_wyd"));
    if (durations.byHour && brwSloty_)
        OrderSlotColumns(*brwSloty_, *durations.byHour);
    // Filling the list must not pass for the user's choice, which DurationChosen would write into
    // the record.
    const ScopedValue quiet(reacting_, true);
    cmbCzasTrwania_->SetItems(durations.items);
    const int stored = cmbCzasTrwania_->IndexOfValue(Field("czas_trwania").AsString());
    // Index 0 is selected when the list has a single item or the stored duration is not found
    // after the first one.
    cmbCzasTrwania_->SetItemIndex(durations.items.size() > 1 && stored > 0 ? stored : 0);
}

void TfTerRejestracja::SetDefaultDuration()
{
    const QString staff = Field("idk_zas").AsString();
    const QDate day = Field("data").AsDate();
    if (staff.isEmpty() || !day.isValid() || !cmbCzasTrwania_)
        return;
    // If ShowDuration yields no minutes, the duration in the record stays as it was.
    if (const std::optional<int> minutes =
            ShowDuration(*cmbCzasTrwania_, AverageVisitTime(staff, Field("id_r_wyd"), day)))
        Field("czas_trwania") = *minutes;
}

void TfTerRejestracja::DurationChosen()
{
    const int index = cmbCzasTrwania_->ItemIndex();
    // Index 0 and selections made by the code are not choices of a duration and leave the field
    // alone.
    if (reacting_ || index < 1)
        return;
    Master().Edit();
    const int minutes = cmbCzasTrwania_->GetItemValue(index).toInt();
    Field("czas_trwania") = minutes >= 1 ? Variant(minutes) : Variant::Null();
}

// The place that stands in for an empty idk_zas_miejsca. Validate checks it and Correct writes it
// into the record, so both have to take it from here.
QString TfTerRejestracja::SlotPlace()
{
    return dsetSloty_.IsEmpty() ? QString() : dsetSloty_["miejsce"].AsString();
}

void TfTerRejestracja::RefreshSlots()
{
    Post(&dsetSloty_, [this] {
        // The counts are reset first, so incomplete data leave a capacity of 0, with which
        // Validate does not ask about the limit.
        counts_ = {};
        // The guard spans the refill from the emptying to EnableControls. Without it the moves of
        // the current row would reach SlotChosen and overwrite the time.
        const ScopedValue quiet(reacting_, true);
        dsetSloty_.DisableControls();
        dsetSloty_.EmptyDataset();
        const int minutes = Field("czas_trwania").AsInt();
        const QDate day = Field("data").AsDate();
        if (!Field("idk_zas").IsBlank() && !Field("id_r_wyd").IsBlank() && minutes > 0 && minutes < kMinutesPerDay &&
            day.isValid()) {
            const int now = MinuteOfDay(Now().time());
            // The interval begins at the current minute and is cut at the end of the day: at
            // 23:50, minute 1430, a visit of 20 minutes gives 1430 to 1440, not 1450.
            TGeneratorSlotow generator({now, std::min(now + minutes, kMinutesPerDay)});
            const ScheduleScope scope{Field("idk_zas").AsString(), Field("id_r_wyd").AsString(),
                                      Field("idk_zas_miejsca").AsString()};
            if (generator.Generate(scope, Period::Day(day), minutes, SlotRows::All) > 0)
                generator.FillSlotTable(dsetSloty_);
            counts_ = {generator.Total(), generator.Booked(), generator.Capacity()};
            const QTime time = Field("godzina").AsTime();
            const Variant own = GetKeyValue(kRegisteredKey);
            dsetSloty_.First();
            // Goes to the first slot at or after the chosen time that is free or belongs to this
            // registration or its booking. With 10:10 chosen, a 10:15 slot taken by another event
            // and a free one at 10:30, the row becomes 10:30 while the time in the record stays
            // 10:10.
            dsetSloty_.Locate([&](const DataRow& row) {
                return row["godzina"].HasValue() && row["godzina"].AsTime() >= time &&
                       (!row["id_wyd"].HasValue() || row["id_wyd"] == own || row["id_wyd"].AsInt() == booking_);
            });
        }
        dsetSloty_.EnableControls();
    });
}

void TfTerRejestracja::SlotChosen()
{
    // Rows without a time cannot be chosen. Moves made by RefreshSlots arrive with reacting_ set
    // and are ignored.
    if (reacting_ || dsetSloty_.IsEmpty() || dsetSloty_["godzina"].IsNull() || !Master().Active())
        return;
    Master().Edit();
    Field("godzina").SetIfChanged(dsetSloty_["godzina"].Value());
}

void TfTerRejestracja::EditReferral()
{
    if (Field("tryb_przyj_skier") != kOnReferral)
        return;
    // The dialog works on a copy of the fields, so dismissing it leaves the registration
    // untouched.
    referral_.Edit();
    for (const QString& field : kReferralFields)
        referral_[field] = Field(field).Value();
    referral_.Post();
    // The global qualifier is needed because the member function of the same name hides the free
    // one.
    if (!::EditReferral(referral_, Field("data").AsDate()))
        return;
    Master().Edit();
    for (const QString& field : kReferralFields)
        Field(field).SetIfChanged(referral_[field].Value());
}

void TfTerRejestracja::ShowBlankCoupons()
{
    // Gives one line per unit, such as "3 - " and the unit's name. Grouping includes the unit's
    // key, so two units with the same name keep separate lines. A patient without such coupons
    // yields an empty text, which selects the other message.
    const QString counts = db::Scalar<QString>(R"sql(
        SELECT array_to_string(
                   ARRAY(SELECT CAST(count(1) AS varchar) || ' - ' || coalesce(j.nazwa, '(brak poradni)')
                           FROM rum_kupon k LEFT JOIN jos j ON k.idk_jos = j.idk_jos
                          WHERE k.id_pac = :0 AND k.status_real = 'P'
                          GROUP BY k.idk_jos, j.nazwa
                          ORDER BY upper(j.nazwa)),
                   E'\r\n'))sql",
                                               Field("id_pac"));
    TMessageBox::Info(counts.isEmpty() ? "Brak pustych kuponów." : counts,
                      "Puste kupony - " + Field("nazwisko").AsString() + " " + Field("imiona").AsString());
}

// A slot can be cancelled when it holds an event of the patient shown here that is still
// registered or booked. CancelSlot relies on this, as it reads the event without checking it
// again.
bool TfTerRejestracja::CanCancelSlot()
{
    if (dsetSloty_.IsEmpty() || dsetSloty_["id_wyd"].IsNull() || dsetSloty_["id_pac"] != Field("id_pac").Value())
        return false;
    const QString status = dsetSloty_["status"].AsString();
    return status == StatusLetter(BookingStatus::Registered) || status == StatusLetter(BookingStatus::Booked);
}

void TfTerRejestracja::CancelSlot()
{
    const int slot = dsetSloty_["id_wyd"].AsInt();
    const bool registered = dsetSloty_["status"] == "G";
    TStructuredData output;
    // A registered event has a visit, which the withdrawal needs as its input, so its id is looked
    // up first. A booking is cancelled by its own id.
    if (registered) {
        const Variant visit = db::Scalar(R"sql(SELECT id_opi FROM ter_wydarzenie WHERE id_wydarzenia = :0)sql", slot);
        output = Flow().CallActivity(kWithdrawRegistration, CreateActivityInput({{booking_path::kVisit, visit}}));
    } else {
        output = Flow().CallActivity(kCancelBooking, CreateActivityInput({{booking_path::kBooking, slot}}));
    }
    // Without id_wyd in the output nothing was cancelled, and the form stays as it is.
    if (!output.IsSimple() || !output.IsNamed("id_wyd"))
        return;
    // Cancelling the registration that the form itself shows leaves nothing to edit. Pending
    // changes are dropped and the activity ends with a null id_wyd; for another event a refill of
    // the slots is enough.
    if (slot == GetKeyValue(kRegisteredKey).AsInt()) {
        Master().CancelUpdates();
        Flow().FinishActivity(TStructuredData("id_wyd", Variant::Null()));
        return;
    }
    RefreshSlots();
}

// An event collides when it covers the starting moment. For 10:00, one from 09:45 to 10:15
// collides, while one from 09:30 to 10:00 does not, since its end has to be later than the start.
// The registration itself and the booking it comes from are left out, as they would collide with
// themselves. AsInt turns an empty key into 0, because in SQL a comparison with null would let no
// row through.
bool TfTerRejestracja::Collides(const ScheduleScope& scope, const QDateTime& start)
{
    return db::Scalar<bool>(
        R"sql(
       SELECT EXISTS (
           SELECT 1 FROM ter_wydarzenie
            WHERE id_wydarzenia <> :0 AND id_wydarzenia <> :5 AND status <> 'O' AND idk_zas = :1
              AND id_r_wyd = :2 AND idk_zas_miejsca = :3 AND dt_pocz <= :4
              AND dt_pocz > CAST(:4 AS timestamp) - interval '1 day' AND dt_konc > :4))sql",
        GetKeyValue(kRegisteredKey).AsInt(), scope.resource, scope.visitType, scope.place, start, booking_);
}

// Refusals cover what cannot be saved, while AskIf leaves the decision to the user. The required
// fields come first because the schedule, collision and limit checks work from their values.
void TfTerRejestracja::Validate()
{
    const QString place = Field("idk_zas_miejsca").IsBlank() ? SlotPlace() : Field("idk_zas_miejsca").AsString();
    Require("idk_zas", "Nie określono personelu.");
    Require("id_r_wyd", "Nie określono komórki organizacyjnej.");
    Refuse(place.isEmpty(), "idk_zas_miejsca", "Nie określono miejsca.");
    Require("godzina", "Nie określono godziny rejestracji.");
    Require("czas_trwania", "Nie określono czasu trwania wizyty.");
    const QDateTime start = Field("dt_pocz").AsDateTime();
    const QDateTime end = Field("dt_konc").AsDateTime();
    // An end at midnight still belongs to the day: 23:30 with 30 minutes is accepted, with 40
    // minutes refused.
    Refuse(end.date() != start.date() && end != QDateTime(start.date().addDays(1), QTime(0, 0)), "czas_trwania",
           "Rejestracja może obowiązywać tylko w jednym dniu.");
    Require("r_wizyty", "Nie określono typu wizyty.");
    // Changing "H" to "P", or back, is refused, while "P" to "X" passes because neither is "H".
    // The book data of the two kinds are read from different tables.
    Refuse(!IsInserting() && (Field("r_wizyty").OldValue() == "H") != (Field("r_wizyty") == "H"), "r_wizyty",
           "Nie można zmienić wizyty z hospitalizacji na inną wartość lub odwrotnie.");
    AskIf(end < Now(), "godzina", "Wybrano datę wsteczną rejestracji.\r\n\r\nCzy kontynuować?");
    const QString staff = Field("idk_zas").AsString();
    const QString cell = Field("id_r_wyd").AsString();
    if (const auto block = TPF_Rezerwacje_FunDod::GetBlockReason(staff, {start, end}))
        AskIf(true, Format("Rejestracja w trakcie blokady (przyczyna: %s).\r\n\r\nCzy kontynuować?", block->name));
    // Without a schedule for the unit on that day there is nothing to fall outside of, so neither
    // this question nor the one about the limit is asked.
    const bool scheduled = TPF_Rezerwacje_FunDod::HasCellScheduleOnDay(staff, cell, start.date());
    AskIf(scheduled && !TPF_Rezerwacje_FunDod::IsTimeInSchedule(staff, cell, start),
          "Rejestracja poza obowiązującym harmonogramem.\r\n\r\nCzy kontynuować?");
    collided_ = Collides({staff, cell, place}, start);
    AskIf(collided_, kCollisionQuestion);
    // Looks for another registration of the same patient from midnight up to, but not including,
    // the next midnight. One example is enough for the question, hence the limit of 1.
    if (const auto other = db::FirstRow(R"sql(
            SELECT w.dt_pocz, z.nazwa FROM ter_wydarzenie w JOIN zasob z ON z.idk_zas = w.idk_zas
             WHERE w.id_wydarzenia <> :0 AND w.status = 'G' AND w.id_pac = :1
               AND w.dt_pocz >= CAST(:2 AS date) AND w.dt_pocz < CAST(:2 AS date) + 1
             LIMIT 1)sql",
                                        GetKeyValue(kRegisteredKey).AsInt(), Field("id_pac"), start.date()))
        AskIf(true, Format("Pacjent posiada już rejestrację w tym dniu (data: %s, do: %s).\r\n\r\nCzy kontynuować?",
                           FormatDateTime((*other)[0].AsDateTime(), "yyyy-mm-dd hh:nn"), (*other)[1].AsString()));
    // Uses the counts of the last refill of the slots. With a capacity of 12 the question comes at
    // 12 booked, not at 11; a capacity of 0 sets no limit.
    AskIf(scheduled && counts_.capacity > 0 && counts_.booked >= counts_.capacity,
          "Limit rejestracji dla harmonogramu został przekroczony.\r\n\r\nCzy kontynuować?");
    ValidateServices();
}

void TfTerRejestracja::Correct()
{
    if (Field("idk_zas_miejsca").IsBlank()) {
        // Taken from the slot list, which thus has nothing new to show.
        const ScopedValue quiet(reacting_, true);
        Field("idk_zas_miejsca") = SlotPlace();
    }
    // Data left over from an earlier choice of kOnReferral must not be saved under another
    // admission mode, so the referral fields are emptied.
    if (Field("tryb_przyj_skier") != kOnReferral)
        for (const QString& field : kReferralFields)
            Field(field).SetIfChanged(Variant::Null());
    // The payer flag is the reverse of czy_komercyjna, just as LoadBookingValues reads it: "0"
    // stands for a commercial visit.
    Field("czy_platnik_nfz").SetIfChanged(Field("czy_komercyjna").AsBool() ? "0" : "1");
    // A commercial visit that already has an id gets its services stamped; a new one has no id to
    // stamp them with. A visit that is not commercial loses its chosen services, unless some are
    // already settled.
    if (Field("czy_komercyjna").AsBool() && !Field("id_opi").IsNull())
        StampServices(Field("id_opi").AsInt());
    else if (!Field("czy_komercyjna").AsBool() && !HasSettledServices())
        dsetUslugiWybrane_.DeleteAll();
}

void TfTerRejestracja::AfterAccept()
{
    // A form that stays open reads its record again by the registered key, which the update
    // handler has set for a new registration. Otherwise the same key goes back to the caller as
    // id_wyd.
    if (staying_) {
        RefreshData(Position::Reset);
        return;
    }
    Flow().FinishActivity(TStructuredData("id_wyd", GetKeyValue(kRegisteredKey)));
}

// The base class cancels first; then the activity ends without output, so a caller finds no
// id_wyd.
void TfTerRejestracja::ActCancelExecute()
{
    TfABFDSetsDlg::ActCancelExecute();
    Flow().FinishActivity();
}
