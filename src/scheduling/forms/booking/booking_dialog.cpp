/*
 * Fills the booking dialog from its keys or from a stored booking, and lets a change in one field
 * pull the dependent ones along. Build attaches the change handlers before any value is set; a new
 * booking then sets its fields with those handlers running, while LoadBooking raises filling_,
 * which mutes most of them. Date and staff narrow the lookup lists, and a change of term ends in
 * PostSlotRefresh. RetrieveAFData passes the current state to child activities, and
 * ApplyChosenTerm and CheckQueueEntryAfterEdit take their results back.
 */
#include "scheduling/forms/booking/booking_dialog.h"

#include "commercial/forms/services/service_choice.h"
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/identity.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/resources.h"
#include "scheduling/logic/schedules.h"

using namespace booking_activity;

TfTerRezerwacja::TfTerRezerwacja() = default;
TfTerRezerwacja::~TfTerRezerwacja() = default;

void TfTerRezerwacja::Build()
{
    SetCaption("Rezerwacja terminu");
    for (const auto& [field, type] : std::vector<std::pair<const char*, FieldType>>{
             {"godzina", FieldType::Time},
             {"dlugosc", FieldType::Integer},
             {"czy_nfz", FieldType::String},
             {"miejsce", FieldType::String},
             {"pacjent", FieldType::String},
             {"uwagi", FieldType::String},
             {"kontakt", FieldType::String},
             {"adres", FieldType::String},
             {"rodzaj_wizyty", FieldType::String},
             {"nazwa_miejsca", FieldType::String},
             {"numer", FieldType::Integer},
             {"id_wyd", FieldType::Integer},
             {"id_pac", FieldType::Integer},
             {"status", FieldType::String},
             {"kolor", FieldType::Integer},
         })
        dsetSloty_.AddField(field, type);
    dsetSloty_.Open();
    // Only a notice without a field counts as choosing a slot; one that names a field is passed
    // over, so writing a value into a row does not choose it again.
    dsSloty_.onDataChange = [this](::Field* field) {
        if (!field)
            SlotChosen();
    };

    // The layout binds calendar_ and the lookup pointers, so it has to come before the calendar
    // handlers below, which would otherwise be set through a null pointer.
    SetContent(Layout());
    EmbedChoicePanel();

    Input("id_pac").onChange = [this] { PatientChanged(); };
    Input("idk_zas").onChange = [this] { StaffChanged(); };
    Input("id_r_wyd").onChange = [this] { VisitTypeChanged(); };
    Input("idk_zas_miejsca").onChange = [this] { PlaceChanged(); };
    Input("data").onChange = [this] { DateChanged(); };
    Input("czy_nfz").onChange = [this] { ApplyControlModes(); };
    Input("pora").onChange = [this] { PostSlotRefresh(); };
    Input("tylko_wolne").onChange = [this] { PostSlotRefresh(); };
    // The calendar writes only the field. DateChanged does the rest, so a day clicked here and a
    // day typed take the same path.
    calendar_->onDayChosen = [this](QDate day) { Input("data") = day; };
    calendar_->onMonthChanged = [this] { ColourCalendar(); };
}

bool TfTerRezerwacja::IsChange() const
{
    return GetKeyValue(kBookingKey).HasValue();
}

QString TfTerRezerwacja::GetFormTitle()
{
    return IsChange() ? "Zmiana rezerwacji terminu" : "Rezerwacja terminu";
}

void TfTerRezerwacja::IntActInitiateExecute()
{
    // "0" is the "dowolne" choice of the radio group, so the list starts without a limit on the
    // time of day.
    Input("pora") = "0";
    Input("tylko_wolne") = true;
    if (!IsChange()) {
        const Variant day = GetKeyValue(kDateKey);
        // The day goes first, because StaffChanged looks up the visit type and place of the staff
        // member on that day.
        Input("data") = day.HasValue() ? day.AsDate() : Today();
        // The order matters: setting the staff member may fill in a visit type and a place, and
        // the keys that follow then override them. A key without a value is skipped, which lets
        // the derived value stand.
        const std::vector<std::pair<KeyIndex, const char*>> given{{kPatientKey, "id_pac"},
                                                                  {kStaffKey, "idk_zas"},
                                                                  {kVisitTypeKey, "id_r_wyd"},
                                                                  {kPlaceKey, "idk_zas_miejsca"}};
        for (const auto& [key, field] : given)
            if (GetKeyValue(key).HasValue())
                Input(field) = GetKeyValue(key);
    } else {
        LoadBooking();
    }
    ApplyControlModes();
    SetDictionaryParams();
    PostSlotRefresh();
    // A new booking has told the panel each value as it was set.
    choice_->SetServiceDate(Input("data").AsDate());
    // filling_ kept the handlers from telling the panel anything while the booking was loaded, so
    // unit, staff and patient are handed over here.
    if (IsChange()) {
        choice_->SetKomorka(TPF_Rezerwacje_FunDod::GetVisitTypeUnit(Input("id_r_wyd").AsString()));
        choice_->SetKomorkaPersonelFilter(Input("idk_zas").AsString());
        choice_->SetPatient(Input("id_pac").AsInt());
        RefreshUnpaidServices();
    }
}

void TfTerRezerwacja::LoadBooking()
{
    // The queue entry is joined with LEFT JOIN, so a booking without one still loads, with
    // queueEntry_ and queueId_ at 0. If no row is found, the fields stay as they were and the
    // opening goes on.
    const std::optional<db::Row> found = db::FirstRow(R"sql(
        SELECT w.idk_zas, w.id_r_wyd, w.idk_zas_miejsca, w.dt_pocz, w.l_kat_dod, w.id_pac, v.pac_nii, v.pac_pesel,
               v.pac_data_ur, v.pac_kontakt, w.uwagi, w.czy_platnik_nfz, w.id_plan_przyj, p.id_kolejki, p.status_ost,
               w.dt_konc, w.dt_skier, w.id_inst_kier, w.id_lekarza_kier, w.jos_kier_kod_res7, w.jos_kier_kod_res8,
               w.kod_chor, w.uwagi_kier, w.typ_zlec
          FROM ter_wydarzenie w
          JOIN v_ter_wydarz_pac v ON v.id_wydarzenia = w.id_wydarzenia
          LEFT JOIN plan_przyjecie p ON p.id_plan_przyj = w.id_plan_przyj
         WHERE w.id_wydarzenia = :0)sql",
                                                      GetKeyValue(kBookingKey));
    if (!found)
        return;
    const db::Row& row = *found;
    oldStart_ = row["dt_pocz"].AsDateTime();
    // From here PatientChanged returns at once, so it can't blank the name, PESEL and contact that
    // are set below. The staff and date handlers still update the parameters of the lookup lists.
    filling_ = true;
    Input("data") = oldStart_.date();
    Input("idk_zas") = row["idk_zas"];
    Input("id_r_wyd") = row["id_r_wyd"];
    Input("idk_zas_miejsca") = row["idk_zas_miejsca"];
    Input("l_kat_dod") = row["l_kat_dod"];
    Input("uwagi") = row["uwagi"];
    // A booking may be for somebody not in the register; the patient number then stays blank and
    // only the name and the other personal data are shown.
    if (row["id_pac"].HasValue())
        Input("id_pac") = row["id_pac"];
    Input("nazwisko") = row["pac_nii"];
    Input("pesel") = row["pac_pesel"];
    Input("kontakt") = row["pac_kontakt"];
    Input("data_ur") = row["pac_data_ur"];
    queueEntry_ = row["id_plan_przyj"].AsInt();
    queueId_ = row["id_kolejki"].AsInt();
    reportedStatus_ = row["status_ost"].AsString();
    Input("czy_nfz") = row["czy_platnik_nfz"] == "1";
    Input("wymaga_kolejki") = queueEntry_ != 0;
    filling_ = false;
    // VisitTypeChanged was muted, so the list of durations is built here. SetDefaultDuration is
    // left out on purpose: the stored length must not give way to the default.
    RebuildDurations();
    const int length = TPF_Rezerwacje_FunDod::BookingLength(oldStart_, row["dt_konc"].AsDateTime());
    Input("czas") = length;
    // The kind of duration that has this length, so that the choice is not left empty.
    if (const int index = cmbCzasTrwania_->IndexOfValue(QString::number(length)); index > 0) {
        // A length that is not found, or sits at index 0, leaves the selection alone. filling_ is
        // raised again around the selection because the list has a change handler of its own,
        // DurationChosen.
        filling_ = true;
        cmbCzasTrwania_->SetItemIndex(index);
        filling_ = false;
    }
    // Two columns change their names on the way: kod_chor becomes kod_ch, and uwagi_kier becomes
    // skier_uwagi.
    referral_.Set({{"dt_skier", row["dt_skier"]},
                   {"id_inst_kier", row["id_inst_kier"]},
                   {"id_lekarza_kier", row["id_lekarza_kier"]},
                   {"jos_kier_kod_res7", row["jos_kier_kod_res7"]},
                   {"jos_kier_kod_res8", row["jos_kier_kod_res8"]},
                   {"kod_ch", row["kod_chor"]},
                   {"skier_uwagi", row["uwagi_kier"]},
                   {"typ_zlec", row["typ_zlec"]}});
    referral_.Post();
    LoadBookingServices();
}

void TfTerRezerwacja::ApplyControlModes()
{
    // The controls ask their conditions themselves; this only unticks a box that can no longer be ticked. That of a
    // changed booking with an entry stays as it is.
    const bool keepsEntry = IsChange() && queueEntry_ != 0;
    // The tick needs both the NFZ payer and a registered patient, the same conditions that enable
    // the box in TermGroup; a change to one has to be made in both places.
    if (!keepsEntry && (!Input("czy_nfz").AsBool() || Input("id_pac").IsBlank()))
        Input("wymaga_kolejki").SetIfChanged(false);
}

void TfTerRezerwacja::PatientChanged()
{
    if (filling_)
        return;
    const int patient = Input("id_pac").AsInt();
    // Cleared before the query, so that a number that is not found, or a cleared patient, leaves
    // none of the previous patient's data behind.
    Input("nazwisko") = Variant::Null();
    Input("data_ur") = Variant::Null();
    Input("pesel") = Variant::Null();
    Input("kontakt") = Variant::Null();
    if (patient) {
        if (const auto found = db::FirstRow(R"sql(
                SELECT nazwisko || ' ' || imiona AS pac_nii, data_ur, pesel, telefon FROM pacjent WHERE id_pac = :0)sql",
                                            patient)) {
            Input("nazwisko") = (*found)["pac_nii"];
            Input("data_ur") = (*found)["data_ur"];
            Input("pesel") = (*found)["pesel"];
            Input("kontakt") = (*found)["telefon"];
        }
    } else {
        Input("wymaga_kolejki") = false;
    }
    ServicePatientChanged();
    ApplyControlModes();
}

void TfTerRezerwacja::FindPatientByPesel()
{
    const QString pesel = Input("pesel").AsString().trimmed();
    // Both Enter and leaving the field lead here; the remembered number keeps the second call from
    // asking again. A patient already chosen is never replaced.
    if (pesel == lookedUpPesel_ || !Input("id_pac").IsBlank())
        return;
    // Remembered before any message box opens, since a box can take the focus and so call this
    // method again. A number that was refused is not asked about until the text differs. Clearing
    // the field is remembered too: after A, then empty, A is looked up again.
    lookedUpPesel_ = pesel;
    if (pesel.isEmpty() || pesel == "00000000000")
        return;
    if (!TPF_Pacjent_FunDod::ParsePesel(pesel)) {
        TMessageBox::Error("Niepoprawny numer PESEL.");
        return;
    }
    if (const Variant found = db::Scalar(R"sql(SELECT id_pac FROM pacjent WHERE pesel = :0)sql", pesel);
        found.HasValue()) {
        Input("id_pac") = found;
        return;
    }
    if (!TMessageBox::ConfirmWarning(
            "Nie znaleziono pacjenta o podanym numerze PESEL.\r\n\r\nCzy chcesz dodać nowego pacjenta?"))
        return;
    const TStructuredData output = Flow().CallActivity(1202, CreateActivityInput({{"pesel", pesel}}));
    // Only a single value named id_pac is accepted; after any other output the patient stays
    // blank. Setting it runs PatientChanged, which reads the personal data from the register.
    if (output.IsSimple() && output.IsNamed("id_pac") && output.GetValue().HasValue())
        Input("id_pac") = output.GetValue();
}

void TfTerRezerwacja::SetDictionaryParams()
{
    const QString date = FormatDate(Input("data").AsDate(), "yyyy-mm-dd");
    const QString staff = Input("idk_zas").AsString();
    // The staff list depends on the day alone, the other two on day and staff. Going from one
    // staff member to another on the same day therefore leaves this list untouched. The
    // comparisons avoid setting parameters that are already in force.
    if (edPersonel_->Params().par1 != date)
        edPersonel_->SetDictPar1(date);
    for (TtvSluEdit* edit : {edKomorka_, edMiejsce_})
        if (edit->Params() != DictParams{date, staff})
            edit->SetParams({date, staff});
}

void TfTerRezerwacja::StaffChanged()
{
    // Done before the check of filling_, because the lists need their parameters while a booking
    // is being loaded as well.
    SetDictionaryParams();
    if (filling_)
        return;
    const QString staff = Input("idk_zas").AsString();
    if (!staff.isEmpty()) {
        // Before the visit type is set, so that the panel looks its visit type up once, in the staff's list.
        if (choice_)
            choice_->SetKomorkaPersonelFilter(staff);
        const QDate day = Input("data").AsDate();
        const QString type = TPF_Rezerwacje_FunDod::GetSingleVisitTypeOnDay(staff, day);
        // A new visit type brings its default duration through VisitTypeChanged. When the type
        // stays the same that handler does not run, so the default is set here.
        if (!type.isEmpty() && type != Input("id_r_wyd").AsString())
            Input("id_r_wyd") = type;
        else
            SetDefaultDuration();
        // An empty result leaves the current place as it is.
        const QString place = TPF_Rezerwacje_FunDod::GetSinglePlaceOnDay(staff, day);
        if (!place.isEmpty() && place != Input("idk_zas_miejsca").AsString())
            Input("idk_zas_miejsca") = place;
        const QString kind = TPF_SysAdmin_FunDod::LoadResourceStaffDefaults(staff).RodzWizyty;
        if (!kind.isEmpty())
            Input("l_kat_dod") = kind;
    } else {
        SetDefaultDuration();
    }
    PostSlotRefresh();
}

void TfTerRezerwacja::VisitTypeChanged()
{
    if (filling_)
        return;
    // The list has to match the new visit type before a default duration is set.
    RebuildDurations();
    SetDefaultDuration();
    ServiceCellChanged();
    PostSlotRefresh();
}

void TfTerRezerwacja::PlaceChanged()
{
    // The tick follows the place even during loading; HomeVisitClicked covers the opposite
    // direction.
    Input("domowe").SetIfChanged(Input("idk_zas_miejsca") == kHomePlace);
    if (!filling_)
        PostSlotRefresh();
}

void TfTerRezerwacja::HomeVisitClicked()
{
    if (!Input("domowe").AsBool()) {
        // The place is cleared only if it is the home one. Choosing another place also removes the
        // tick, and that must not wipe out the place just chosen.
        if (Input("idk_zas_miejsca") == kHomePlace)
            Input("idk_zas_miejsca") = Variant::Null();
        return;
    }
    // Looked up with the parameters of the place list itself, so home can be ticked only if it is
    // offered for this day and staff member. Otherwise the tick is taken back.
    if (Slu().ItemExists(booking_dict::kPlacesOfDay, kHomePlace, edMiejsce_->Params()))
        Input("idk_zas_miejsca") = kHomePlace;
    else
        Input("domowe") = false;
}

void TfTerRezerwacja::DateChanged()
{
    if (Input("data").IsNull()) {
        // An emptied date is replaced by the calendar's day. The assignment runs this handler
        // again with a real date, so this pass stops here.
        Input("data") = calendar_->Date();
        return;
    }
    calendar_->SetDate(Input("data").AsDate());
    SetDictionaryParams();
    if (!filling_) {
        ServiceDateChanged();
        PostSlotRefresh();
    }
}

TStructuredData TfTerRezerwacja::RetrieveAFData(TBryAFDataKind /*kind*/, int activityId)
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    const auto put = [&](const QString& path, const Variant& value) {
        // Blank values are left out altogether, so a child activity finds no path at all rather
        // than an empty one.
        if (value.HasValue() && !value.AsString().isEmpty())
            selection.Put(path, value);
    };
    // The staff member goes out under two paths, here for the schedule and below for the booking.
    put("ter_sz_grafik/idk_zas", Input("idk_zas"));
    put(booking_path::kPatient, Input("id_pac"));
    if (!Input("data").IsNull())
        selection.Put(booking_path::kStart, QDateTime(Input("data").AsDate(), Input("godzina").AsTime()));
    if (IsChange() && queueEntry_) {
        selection.Put(booking_path::kQueueEntry, queueEntry_);
        selection.Put(booking_path::kQueue, queueId_);
        selection.Put(booking_path::kReportedStatus, reportedStatus_);
    }
    put(booking_path::kResource, Input("idk_zas"));
    put(booking_path::kVisitType, Input("id_r_wyd"));
    put(booking_path::kPlace, Input("idk_zas_miejsca"));
    if (activityId == kNewQueueEntry)
        if (const int queue = TPF_Rezerwacje_FunDod::GetSingleQueueOfVisitType(Input("id_r_wyd").AsString()))
            selection.Put(booking_path::kQueue, queue);
    return selection;
}

bool TfTerRezerwacja::IsActivityCallEnabled(int code)
{
    if (code == kQueueEntry)
        return IsChange() && queueEntry_ != 0;
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

void TfTerRezerwacja::ApplyChosenTerm(const TStructuredData& term)
{
    if (!term.IsRecord() || !term.IsNamed("termin"))
        return;
    // Day first, then staff, then visit type and place: the handlers of the first two may fill in
    // or reset values that the chosen term has to override.
    Input("data") = term.ValueAt("data").AsDate();
    Input("idk_zas") = term.ValueAt("personel");
    Input("id_r_wyd") = term.ValueAt("komorka");
    Input("idk_zas_miejsca") = term.ValueAt("miejsce");
}

void TfTerRezerwacja::CheckQueueEntryAfterEdit()
{
    if (!queueEntry_ || !TPF_Kolejki_FunDod::IsEntryDeactivated(queueEntry_))
        return;
    // Written to the database at once, without waiting for the booking to be saved; 0 removes the
    // link.
    TPF_Rezerwacje_FunDod::SetBookingQueueEntry(GetKeyValue(kBookingKey).AsInt(), 0);
    // With the entry at 0, RetrieveAFData stops passing it on, IsActivityCallEnabled turns its
    // activity off, and ApplyControlModes no longer protects the tick.
    queueEntry_ = 0;
    queueId_ = 0;
    Input("wymaga_kolejki") = false;
    ApplyControlModes();
}
