/*
 * Shows one stored booking and lets its time, duration, patient data, payer and referral be edited
 * while its status is "P". Field handlers keep dt_pocz and dt_konc in line with the separate hour
 * and duration fields. On saving, Validate asks the user and records the answers in collided_,
 * dropServices_, rescheduleEntry_ and needsQueue_; WriteBooking acts on the first three and
 * AfterAccept on the last. The form also supplies the selection for other activities and takes
 * over the booking id they return.
 */
#include "scheduling/forms/booking/booking_editor.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/table_row.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/registration/referral_dialog.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"
#include "scheduling/logic/schedules.h"

#include <QApplication>

using namespace ui;
using namespace booking_activity;

namespace {

QString DateAndTime(const QDateTime& moment)
{
    return FormatDateTime(moment, "yyyy-mm-dd hh:nn");
}

/// The booking keeps the column names of the referral dialog's record, but for the disease and the remarks.
const std::vector<std::pair<QString, QString>> kReferralColumns{
    {"dt_skier", "dt_skier"},
    {"id_lekarza_kier", "id_lekarza_kier"},
    {"typ_zlec", "typ_zlec"},
    {"id_inst_kier", "id_inst_kier"},
    {"jos_kier_kod_res7", "jos_kier_kod_res7"},
    {"jos_kier_kod_res8", "jos_kier_kod_res8"},
    {"kod_chor", "kod_ch"},
    {"uwagi_kier", "skier_uwagi"},
};

} // namespace

void TfTerm_Rezerwacja::Build()
{
    SetCaption("Dane rezerwacji");
    // The hour, the duration and wymaga_kolejki are calculated here and have no column of their
    // own in the booking: 10:00 to 10:20 is 1200 seconds, so czas is 20. The queue entry is joined
    // with LEFT JOIN because a booking without one must still open.
    Query(R"sql(
        SELECT p.id_kolejki, p.status AS status_poz_kolejki, p.status_ost, r.naz_okrrez_skro, r.naz_okrrez_typo,
               r.naz_okrrez_wydl, r.okr_rez_skro, r.okr_rez_typo, r.okr_rez_wydl, v.pac_adres, v.pac_data_ur,
               v.pac_kontakt, v.pac_nii, v.pac_pesel, w.id_wydarzenia, w.czy_platnik_nfz, w.dt_konc, w.dt_pocz,
               w.dt_skier, w.id_inst_kier, w.id_lekarza_kier, w.id_opi, w.id_pac, w.id_plan_przyj, w.idk_zas_miejsca,
               w.jos_kier_kod_res7, w.jos_kier_kod_res8, w.kod_chor, w.l_kat_dod, w.status, w.typ_zlec, w.uwagi,
               w.uwagi_kier, w.idk_zas, w.id_r_wyd, CAST(w.dt_pocz AS time) AS godzina,
               CAST(EXTRACT(EPOCH FROM w.dt_konc - w.dt_pocz) / 60 AS integer) AS czas,
               w.id_plan_przyj IS NOT NULL AS wymaga_kolejki
          FROM ter_wydarzenie w
          JOIN v_ter_wydarz_pac v ON v.id_wydarzenia = w.id_wydarzenia
          JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd
          LEFT JOIN plan_przyjecie p ON p.id_plan_przyj = w.id_plan_przyj
         WHERE w.id_wydarzenia = :idwyd)sql")
        .Link("idwyd", Key{0})
        .Id("id_wydarzenia");
    // Reads the services from one of two places: planned ones from ter_wydarzenie_uslugi while
    // id_opi is null, performed ones from opieka_wyk_uslugi once it is set. The null test in the
    // first branch keeps a service from being listed twice.
    Query(dsetUslugi_, R"sql(
        SELECT u.kod, u.nazwa, w.krotnosc
          FROM kom_uslugi u
          JOIN (SELECT s.id_uslugi, s.id_wydarzenia, s.krotnosc
                  FROM ter_wydarzenie_uslugi s JOIN ter_wydarzenie t ON t.id_wydarzenia = s.id_wydarzenia
                 WHERE t.id_opi IS NULL
                UNION ALL
                SELECT s.id_uslugi, t.id_wydarzenia, s.krotnosc
                  FROM opieka_wyk_uslugi s JOIN ter_wydarzenie t ON t.id_opi = s.id_opi) w ON w.id_uslugi = u.id_uslugi
         WHERE w.id_wydarzenia = :idwyd
         ORDER BY u.kod)sql")
        .Link("idwyd", Key{0});
    Selects({booking_path::kBooking});
    // Updates go through WriteBooking because the row mixes columns of several tables and
    // calculated values.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) { WriteBooking(update); };
    DefineReferralRecord(referral_);

    Field("godzina").onChange = [this] { TimeChanged(); };
    Field("czas").onChange = [this] { DurationChanged(); };
    Field("id_pac").onChange = [this] { PatientChanged(); };
    // Taking the NFZ mark away also clears the wish for a queue entry, whose box is enabled for
    // NFZ bookings alone.
    Field("czy_platnik_nfz").onChange = [this] {
        if (!reacting_ && Field("czy_platnik_nfz") != "1")
            Field("wymaga_kolejki") = false;
    };

    AddAction("Dane skierowania", [this] { EditReferral(); }).Tag(booking_activity::tag::kBookingReferral).EnabledWhen([this] { return IsPlanned(); });
    AddAction("Wycofaj realizację", [this] { RestorePlanned(); }).Tag(booking_activity::tag::kRestorePlanned).EnabledWhen([this] {
        return Field("id_opi").IsNull() && Field("status") == "R" && IsBrowsing();
    });

    const auto editable = [this] { return IsPlanned(); };
    // Name, PESEL and birth date can be typed only without a linked patient; otherwise they come
    // from the patient's record. The patient lookup below tests the old value instead, so a
    // patient just picked can still be exchanged before saving, while a stored one is fixed.
    const auto noPatient = [this] { return IsPlanned() && Field("id_pac").IsNull(); };
    SetContent(Row{
        Column{Group{"Pacjent",
                  Form{
                      {"Pacjent:", Lookup{"id_pac", booking_dict::kPatients}.CodeOnly().EnabledWhen(
                                       [this] { return IsPlanned() && Field("id_pac").OldValue().IsNull(); })},
                      {"Nazwisko i imię:", Text{"pac_nii"}.MaxLength(120).EnabledWhen(noPatient)},
                      {"PESEL:", Text{"pac_pesel"}.MaxLength(11).EnabledWhen(noPatient)},
                      {"Data urodzenia:", Date{"pac_data_ur"}.EnabledWhen(noPatient)},
                      {"Kontakt:", Text{"pac_kontakt"}.MaxLength(40).EnabledWhen(editable)},
                      {"Adres:", Text{"pac_adres"}.ReadOnly()},
                  }},
               "Usługi",
               Grid{{"kod", 13, "Kod"}, {"nazwa", 29, "Nazwa"}, {"krotnosc", 8, "Krotność"}}
                   .Source(dsetUslugi_)
                   .Height(4)
                   .Stretch()}
            .Stretch(),
        Group{"Termin",
                  Form{
                      {"Komórka:", Lookup{"id_r_wyd", booking_dict::kVisitTypes}.ReadOnly()},
                      {"Personel:", Lookup{"idk_zas", booking_dict::kStaff}.ReadOnly()},
                      {"Miejsce:", Lookup{"idk_zas_miejsca", booking_dict::kPlaces}.ReadOnly()},
                      {"Data:", Date{"dt_pocz"}.ReadOnly()},
                      {"Godzina:", Time{"godzina"}.EnabledWhen(editable)},
                      {"Czas trwania:", Row{Choice{}.Width(12).As(cmbCzasTrwania_).EnabledWhen(editable).OnChange([this] {
                                                // Item 0 is the blank entry and changes nothing.
                                                const int index = cmbCzasTrwania_->ItemIndex();
                                                if (reacting_ || index < 1)
                                                    return;
                                                const int minutes = cmbCzasTrwania_->GetItemValue(index).toInt();
                                                // The choice box is not bound to a field, so the row
                                                // has to be put into edit state before czas is set.
                                                // Setting it leads to DurationChanged, which moves
                                                // the end.
                                                Master().Edit();
                                                Field("czas") = minutes > 0 ? Variant(minutes) : Variant::Null();
                                            }),
                                            Number{"czas"}.Width(5).EnabledWhen(editable), "min."}},
                      {"Rodzaj wizyty:", Lookup{"l_kat_dod", booking_dict::kVisitKinds}.EnabledWhen(editable)},
                      {"Status:", Combo{"status", booking_dict::kStatuses}.ReadOnly()},
                      {"Uwagi:", Memo{"uwagi"}.MaxLength(254).Height(3).EnabledWhen(editable)},
                      {"", Check{"czy_platnik_nfz", "Czy NFZ"}.EnabledWhen(
                               [this] { return IsPlanned() && Field("id_plan_przyj").IsNull(); })},
                      {"", Check{"wymaga_kolejki", "Wymaga kolejki oczekujących"}.EnabledWhen([this] {
                           // An entry needs a patient and an NFZ payer, and a booking that already
                           // has one gets no second.
                           return IsPlanned() && Field("czy_platnik_nfz") == "1" && !Field("id_pac").IsNull() &&
                                  Field("id_plan_przyj").IsNull();
                       })},
                      {"", Label{[this] { return conflict_; }}.Warning()},
                  }}
            .Stretch(),
    });
}

bool TfTerm_Rezerwacja::IsPlanned() const
{
    return Field("status") == "P";
}

bool TfTerm_Rezerwacja::IsBrowsing() const
{
    return Master().State() == DatasetState::Browse;
}

void TfTerm_Rezerwacja::AfterStart()
{
    RebuildDurations();
    conflict_ = ConflictText();
}

// A call without a field concerns the row as a whole, not one value, so what depends on the row is
// rebuilt. Before the start this is left to AfterStart.
void TfTerm_Rezerwacja::dsMainDataChange(::Field* field)
{
    TfABFDSetsDlg::dsMainDataChange(field);
    if (!field && HasStarted()) {
        RebuildDurations();
        conflict_ = ConflictText();
    }
}

// Describes the first conflict reported for the booking's slot, or gives an empty text. The
// booking's own id goes along with the scope and start, since its row is among those stored.
QString TfTerm_Rezerwacja::ConflictText()
{
    if (!HasRow())
        return {};
    switch (TPF_Rezerwacje_FunDod::CheckBookingSlot(
        {Field("idk_zas").AsString(), Field("id_r_wyd").AsString(), Field("idk_zas_miejsca").AsString()},
        Field("dt_pocz").AsDateTime(), Field("id_wydarzenia").AsInt())) {
    case SlotCheck::OutsideSchedule: return "Konflikt - rezerwacja poza harmonogramem";
    case SlotCheck::InsideBlock: return "Konflikt - rezerwacja w trakcie blokady";
    case SlotCheck::InsideAnotherBooking: return "Konflikt - rezerwacja w trakcie innej rezerwacji";
    case SlotCheck::Free: return {};
    }
    return {};
}

// Offers the three durations of the visit type, short, typical and long, and selects the one equal
// to the current duration.
void TfTerm_Rezerwacja::RebuildDurations()
{
    if (!cmbCzasTrwania_ || !HasRow())
        return;
    // Selecting an item in code must not look like a choice by the user, which would put the row
    // into edit state.
    const ScopedValue quiet(reacting_, true);
    ListItems items{{"", ""}};
    for (const auto& [name, minutes] :
         {std::pair{"naz_okrrez_skro", "okr_rez_skro"}, std::pair{"naz_okrrez_typo", "okr_rez_typo"},
          std::pair{"naz_okrrez_wydl", "okr_rez_wydl"}})
        items.emplace_back(Field(name).AsString(), QString::number(Field(minutes).AsInt()));
    cmbCzasTrwania_->SetItems(items);
    // Item 0 stands for a duration that matches none. With 10, 20 and 40 on offer, 20 selects item
    // 2 and 25 leaves the blank one; of equal durations the first wins.
    int chosen = 0;
    for (int index = 1; index < static_cast<int>(items.size()) && !chosen; ++index)
        if (items[index].value == Field("czas").AsString())
            chosen = index;
    cmbCzasTrwania_->SetItemIndex(chosen);
}

void TfTerm_Rezerwacja::TimeChanged()
{
    if (reacting_ || Field("godzina").IsNull())
        return;
    // Keeps the day and replaces the time. A visit of 20 minutes moved from 9:00 to 10:30 ends at
    // 10:50.
    const QDateTime start(Field("dt_pocz").AsDateTime().date(), Field("godzina").AsTime());
    Field("dt_pocz") = start;
    // Without a duration the end stays as it was; Validate asks for czas before anything is saved.
    if (!Field("czas").IsNull())
        Field("dt_konc") = start.addSecs(60LL * Field("czas").AsInt());
}

void TfTerm_Rezerwacja::DurationChanged()
{
    if (reacting_ || Field("czas").IsNull())
        return;
    // Zero and negative input is cleared with a beep. reacting_ is set meanwhile so that the
    // clearing does not come back as another change.
    if (Field("czas").AsInt() <= 0) {
        QApplication::beep();
        const ScopedValue quiet(reacting_, true);
        Field("czas") = Variant::Null();
        return;
    }
    Field("dt_konc") = Field("dt_pocz").AsDateTime().addSecs(60LL * Field("czas").AsInt());
}

// Copies the chosen patient's data into the booking's fields, replacing what was typed there. An
// emptied patient field leaves those texts alone.
void TfTerm_Rezerwacja::PatientChanged()
{
    if (reacting_ || Field("id_pac").IsNull())
        return;
    if (const auto patient = db::FirstRow(R"sql(
            SELECT CAST(nazwisko || ' ' || imiona AS varchar(150)) AS pac_nii, data_ur, pesel, telefon
              FROM pacjent WHERE id_pac = :0)sql",
                                          Field("id_pac")))
        dsetMain.Set({{"pac_nii", (*patient)["pac_nii"]},
                      {"pac_data_ur", (*patient)["data_ur"]},
                      {"pac_pesel", (*patient)["pesel"]},
                      {"pac_kontakt", (*patient)["telefon"]}});
}

namespace {

const char* const kCollisionQuestion = "Rezerwacja koliduje z inną rezerwacją.\r\n\r\nCzy kontynuować?";

} // namespace

// Refuses incomplete data and lets the user decide on doubtful data. The start and end come from
// dt_pocz and dt_konc, which the handlers above have kept in step with the hour and duration.
void TfTerm_Rezerwacja::Validate()
{
    using namespace TPF_Rezerwacje_FunDod;
    // Cleared first, since an attempt stopped by a later check may have left an answer behind.
    rescheduleEntry_ = false;
    dropServices_ = false;
    const QDateTime start = Field("dt_pocz").AsDateTime();
    const QDateTime end = Field("dt_konc").AsDateTime();
    Refuse(Field("id_pac").IsNull() && Field("pac_nii").IsBlank(), "pac_nii", "Nie określono pacjenta.");
    Require("godzina", "Nie określono godziny rezerwacji.");
    AskIf(start < Now(), "Wybrano datę wsteczną rezerwacji.\r\n\r\nCzy kontynuować?");
    Require("czas", "Nie określono czasu trwania wizyty.");
    // An end at midnight already falls on the next day: 23:30 with 30 minutes is refused, with 29
    // it passes.
    Refuse(end.date() != start.date(), "czas", "Rezerwacja może obowiązywać tylko w jednym dniu.");
    const ScheduleScope scope{Field("idk_zas").AsString(), Field("id_r_wyd").AsString(),
                              Field("idk_zas_miejsca").AsString()};
    if (const auto block = GetBlockReason(scope.resource, {start, end}))
        AskIf(true, Format("Rezerwacja w trakcie blokady (przyczyna: %s).\r\n\r\nCzy kontynuować?", block->name));
    AskIf(!IsTimeInSchedule(scope.resource, scope.visitType, start),
          "Rezerwacja poza obowiązującym harmonogramem.\r\n\r\nCzy kontynuować?");
    // Kept for WriteBooking, which checks again under the lock but does not ask twice about a
    // collision already accepted.
    collided_ = HasCollidingBooking(scope, start, GetKeyValue(0).AsInt());
    AskIf(collided_, kCollisionQuestion);
    const int entry = Field("id_plan_przyj").AsInt();
    // A deactivated entry is left alone, and an active one raises the question only if its planned
    // date differs from the new start. No leaves the entry's date and still saves the booking.
    if (entry && !TPF_Kolejki_FunDod::IsEntryDeactivated(entry))
        if (const auto details = TPF_Kolejki_FunDod::GetEntryDetails(entry); details && details->plannedDate != start)
            rescheduleEntry_ =
                TMessageBox::Question(Format("Rezerwacja powiązana z pozycją w kolejce oczekujących.\r\n"
                                             "Czy chcesz zmienić planowaną datę realizacji pozycji z %s na %s?",
                                             DateAndTime(details->plannedDate), DateAndTime(start)));
    if (!dsetUslugi_.IsEmpty() && Field("czy_platnik_nfz") == "1") {
        AskIf(true, "czy_platnik_nfz",
              "Rezerwacja obejmuje usługi komercyjne/prywatne, ale jednocześnie zaznaczono pole \"Czy NFZ\".\r\n"
              "Zatwierdzenie danych spowoduje usunięcie wybranych usług.\r\n\r\nKontynuować?");
        // Set once the question has been accepted; WriteBooking then deletes the stored services.
        dropServices_ = true;
    }
    // The null test is needed because the query reports wymaga_kolejki as true for a booking that
    // already has an entry; without it, a second entry would be started.
    needsQueue_ = Field("id_plan_przyj").IsNull() && Field("wymaga_kolejki").AsBool();
}

// Saves the edited row in place, keeping its id, unlike the change dialog, which inserts a new
// row. The lock must precede the second collision check, or the answer could be outdated by the
// time the row is written.
void TfTerm_Rezerwacja::WriteBooking(RowUpdate& update)
{
    // Set for each kind of update, so inserts and deletes count as handled too although nothing is
    // written for them.
    update.applied = true;
    if (update.kind != UpdateKind::Modify)
        return;
    // Another desk may have booked the time since the validation found it free: the lock keeps it from doing so now.
    const QDateTime start = Field("dt_pocz").AsDateTime();
    const ScheduleScope scope{Field("idk_zas").AsString(), Field("id_r_wyd").AsString(),
                              Field("idk_zas_miejsca").AsString()};
    TPF_Rezerwacje_FunDod::LockResourceBookings(scope.resource);
    if (!collided_)
        AskIf(TPF_Rezerwacje_FunDod::HasCollidingBooking(scope, start, GetKeyValue(0).AsInt()), kCollisionQuestion);
    // Without a referral date the referral is gone.
    if (Field("dt_skier").IsNull())
        for (const char* column : {"id_inst_kier", "id_lekarza_kier", "jos_kier_kod_res7", "jos_kier_kod_res8",
                                   "kod_chor", "uwagi_kier", "typ_zlec"})
            update[column].Clear();
    // The patient's data is read through the view that shows a linked patient's own.
    const auto shown = [](const char* column) {
        return Format("(SELECT v.%s FROM v_ter_wydarz_pac v WHERE v.id_wydarzenia = ter_wydarzenie.id_wydarzenia)",
                      column);
    };
    // Names the columns that belong to ter_wydarzenie. The calculated hour and duration are
    // missing because dt_pocz and dt_konc already carry them; unit, staff and place are read-only
    // in this form.
    SaveChangedFields(update, "ter_wydarzenie", "id_wydarzenia",
                      {"id_pac", "pac_nii", "pac_pesel", "pac_data_ur", "pac_kontakt", "dt_pocz", "dt_konc", "l_kat_dod",
                       "uwagi", "czy_platnik_nfz", "dt_skier", "id_inst_kier", "id_lekarza_kier", "jos_kier_kod_res7",
                       "jos_kier_kod_res8", "kod_chor", "uwagi_kier", "typ_zlec"},
                      false,
                      {{"pac_nii", shown("pac_nii")},
                       {"pac_pesel", shown("pac_pesel")},
                       {"pac_data_ur", shown("pac_data_ur")},
                       {"pac_kontakt", shown("pac_kontakt")}});
    // The question of the validation has announced it.
    if (dropServices_)
        db::Execute(R"sql(DELETE FROM ter_wydarzenie_uslugi WHERE id_wydarzenia = :0)sql", GetKeyValue(0));
    // Moves the linked entry to the start just saved, if the user agreed in Validate.
    if (rescheduleEntry_)
        TPF_Rezerwacje_FunDod::RescheduleLinkedQueueEntry(Field("id_plan_przyj").AsInt(),
                                                          Field("dt_pocz").AsDateTime());
}

// Starts the queue entry once the booking has been accepted, then links the two. If the activity
// returns no id_poz, the booking remains without an entry.
void TfTerm_Rezerwacja::AfterAccept()
{
    if (needsQueue_) {
        // Cleared before the call, so the same wish cannot start a second entry.
        needsQueue_ = false;
        const TStructuredData entry = Flow().CallActivity(
            kNewQueueEntry, CreateActivityInputFrom(RetrieveAFData(TBryAFDataKind::StartedActivity, kNewQueueEntry)));
        if (entry.IsSimple() && entry.IsNamed("id_poz") && entry.GetValue().HasValue()) {
            TPF_Rezerwacje_FunDod::SetBookingQueueEntry(GetKeyValue(0).AsInt(), entry.GetValue().AsInt());
            // Loads the link just stored, so that id_plan_przyj and the controls depending on it
            // are up to date.
            RefreshData();
        }
    }
    // Reports the booking id even when nothing about the queue had to be done.
    if (auto* activity = Flow().ActivityOf(*this))
        activity->output = {"id_wyd", GetKeyValue(0)};
}

// Builds the selection that other activities start from. Without a row it holds the key alone;
// patient and queue data are added only where the booking has them.
TStructuredData TfTerm_Rezerwacja::RetrieveAFData(TBryAFDataKind /*kind*/, int activityId)
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    selection.Put(booking_path::kBooking, GetKeyValue(0));
    if (!HasRow())
        return selection;
    selection.Put(booking_path::kStart, Field("dt_pocz"));
    selection.Put(booking_path::kStatus, Field("status"));
    if (!Field("id_pac").IsNull())
        selection.Put(booking_path::kPatient, Field("id_pac"));
    if (!Field("id_plan_przyj").IsNull()) {
        selection.Put(booking_path::kQueue, Field("id_kolejki"));
        selection.Put(booking_path::kQueueEntry, Field("id_plan_przyj"));
        selection.Put(booking_path::kReportedStatus, Field("status_ost"));
    }
    // For a new entry the queue is proposed if the visit type has a single one. A result of 0
    // leaves the queue unset, so the choice remains open.
    if (activityId == kNewQueueEntry)
        if (const int queue = TPF_Rezerwacje_FunDod::GetSingleQueueOfVisitType(Field("id_r_wyd").AsString()))
            selection.Put(booking_path::kQueue, queue);
    return selection;
}

// Activities on the booking itself need a planned row without unsaved edits, because they work
// from the stored state.
bool TfTerm_Rezerwacja::IsActivityCallEnabled(int code)
{
    switch (code) {
    case kChangeBooking:
    case kCancelBooking:
    case kDeleteBooking:
    case kRealiseBooking: return IsPlanned() && IsBrowsing();
    // Settling is further limited to bookings without services.
    case kSettleBooking: return IsPlanned() && IsBrowsing() && dsetUslugi_.IsEmpty();
    case kQueueEntry: return !Field("id_plan_przyj").IsNull() && IsBrowsing();
    default: return TfABFDSetsDlg::IsActivityCallEnabled(code);
    }
}

// Takes over the result of an activity that worked on this booking. Other outputs are ignored; an
// id_wyd without a value ends this form's activity with the same output, as there is no booking
// left to show.
void TfTerm_Rezerwacja::BookingChanged(const TStructuredData& output)
{
    if (!output.IsSimple() || !output.IsNamed("id_wyd"))
        return;
    if (output.GetValue().IsNull()) {
        Flow().FinishActivity(output);
        return;
    }
    // The id may differ from the one shown: the change dialog stores a changed booking as a new
    // row. The key is moved before the refresh so that the new row is loaded.
    SetKeyValue(0, output.GetValue());
    RefreshData();
    if (auto* activity = Flow().ActivityOf(*this))
        activity->output = {"id_wyd", GetKeyValue(0)};
}

// Fills the working record from the row each time, so whatever a refused dialog left in it is
// overwritten on the next call and needs no restoring.
void TfTerm_Rezerwacja::EditReferral()
{
    referral_.Edit();
    for (const auto& [column, field] : kReferralColumns)
        referral_[field] = Field(column).Value();
    referral_.Post();
    if (!::EditReferral(referral_, Field("dt_pocz").AsDate()))
        return;
    // Edit state is entered after the dialog is accepted, so looking at the referral and leaving
    // it does not mark the booking as changed. The values are written to the database when the row
    // is saved.
    Master().Edit();
    for (const auto& [column, field] : kReferralColumns)
        Field(column).SetIfChanged(referral_[field].Value());
}

void TfTerm_Rezerwacja::RestorePlanned()
{
    const int entry = Field("id_plan_przyj").AsInt();
    // A queue entry with status "3" is treated as struck off; one with another status, or none at
    // all, needs no restoring, and the question is worded to match.
    const bool struckOff = entry && Field("status_poz_kolejki") == "3";
    if (!TMessageBox::ConfirmWarning(struckOff
                                         ? "Rezerwacja zostanie oznaczona jako zaplanowana.\r\n"
                                           "Wykreślona pozycja w kolejce oczekujących zostanie przywrócona.\r\n\r\n"
                                           "Kontynuować?"
                                         : "Rezerwacja zostanie oznaczona jako zaplanowana.\r\n\r\nKontynuować?"))
        return;
    // Booking and queue entry change together, so a failure to restore the entry also undoes the
    // booking's new status.
    db::InTransaction([&] {
        TPF_Rezerwacje_FunDod::SetBookingStatus(GetKeyValue(0).AsInt(), BookingStatus::Booked);
        // RestoreEntry bumps the version of the entry's queue.
        if (struckOff)
            TPF_Kolejki_FunDod::RestoreEntry(entry);
    });
    // Reloads the status, which enables the fields and actions of a planned booking again.
    RefreshData();
    if (auto* activity = Flow().ActivityOf(*this))
        activity->output = {"id_wyd", GetKeyValue(0)};
}
