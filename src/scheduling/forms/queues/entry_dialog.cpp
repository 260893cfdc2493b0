/*
 * Shows, enters and deletes one entry of a waiting queue. Build connects changes of the queue, the
 * name, the patient and the entry date to handlers, so the values that InitNewRecord sets also
 * bring in the data that depends on them. On saving, Correct completes a new record, the provider
 * draws its position number just before the write, and the queue or entry is noted as changed
 * after it. The key values decide whether the dialog opens on a stored entry and what a new one
 * starts with.
 */
#include "scheduling/forms/queues/entry_dialog.h"

#include "core/app_context.h"
#include "data/db.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"

using namespace TPF_Kolejki_FunDod;

namespace {

constexpr auto kPlannedToTheDay = "D";

void DrawPositionNumber(RowUpdate& update)
{
    // The number is drawn at the write and not when the dialog opens, so a cancelled entry asks
    // for none. An existing entry keeps its number.
    if (update.kind == UpdateKind::Insert)
        update["kol_nr_poz"] = NextPositionNumber(update["id_kolejki"].AsInt(), update["kol_rok"].AsInt());
}

void NoteChange(RowUpdate& update)
{
    // A new entry counts as a change of its queue; any other update is noted on the entry itself,
    // by its id.
    if (update.kind == UpdateKind::Insert)
        BumpQueueVersion(update["id_kolejki"].AsInt());
    else
        MarkEntryChanged(update["id_plan_przyj"].AsInt());
}

/// The screen shows no seconds, so a time typed as this very minute must not count as earlier.
QDateTime ThisMinute()
{
    const QDateTime now = Now();
    // Cuts the seconds off: 14:05:37 becomes 14:05:00.
    return {now.date(), QTime(now.time().hour(), now.time().minute())};
}

} // namespace

void TfKol_DanePozycjiKolejki::Build()
{
    SetCaption("Pozycja kolejki");
    Query(R"sql(
        SELECT pp.*, k.rodzaj_kolejki, p.nazwisko, p.imiona, p.imie_1, p.imie_2, p.plec, p.telefon, p.telefon2, p.ulica,
               p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto
          FROM plan_przyjecie pp JOIN kolejka k ON k.id_kolejki = pp.id_kolejki JOIN pacjent p ON p.id_pac = pp.id_pac
         WHERE pp.id_plan_przyj = :id)sql")
        .Link("id", Key{kEntryKey})
        .Id("id_plan_przyj", "kol_seq")
        .UpdateByKey("id_plan_przyj");
    // Activities started from here, such as the strike-off, demand the entry and the queue under
    // these names.
    Selects({"plan_przyjecie/id_plan_przyj", "kolejka/id_kolejki", "pacjent/id_pac"});
    dsetMain.provider.beforeUpdateRecord = DrawPositionNumber;
    dsetMain.provider.afterUpdateRecord = NoteChange;

    Field("id_kolejki").onChange = [this] { QueueChosen(); };
    Field("nazwisko").onChange = [this] { FindPatientByName(); };
    Field("id_pac").onChange = [this] { LoadPatient(); };
    // The list's year follows the entry date only while inserting: 30 December 2023 gives 2023.
    // The leading :: names the type, which the form's own Field() would hide.
    Field("dt_rozp").onChange = [this](::Field& entered) {
        if (IsInserting() && !entered.IsNull())
            Field("kol_rok") = entered.AsDate().year();
    };
    SetContent(Layout());
}

QString TfKol_DanePozycjiKolejki::GetFormTitle()
{
    if (IsInserting() || !HasRow())
        return "Nowa pozycja kolejki";
    return Markup("Dane pozycji kolejki - <B>%1 %2</B> (%3)", Field("nazwisko").AsString(), Field("imiona").AsString(),
                  Field("plec").AsString());
}

// Patient data needs only a chosen patient, so it is open for an unsaved entry too, while the
// history needs an entry with an id.
bool TfKol_DanePozycjiKolejki::IsActivityCallEnabled(int code)
{
    switch (code) {
    case queue_activity::kPatientData: return !Field("id_pac").IsNull();
    case queue_activity::kEntryHistory: return !Field("id_plan_przyj").IsNull();
    default: return TfABFDSetsDlg::IsActivityCallEnabled(code);
    }
}

bool TfKol_DanePozycjiKolejki::IsActive() const
{
    return Field("status") != QueueEntryStatus::kClosed;
}

void TfKol_DanePozycjiKolejki::PatientChanged()
{
    // During editing a full refresh would read the record again over what was typed, so only the
    // patient is loaded.
    if (Master().Editing())
        LoadPatient();
    else
        RefreshData();
}

void TfKol_DanePozycjiKolejki::EntryChanged()
{
    RefreshData();
    // Set so that the caller learns of the change even if nothing is saved in this dialog itself.
    resultValue = Field("id_plan_przyj");
}

void TfKol_DanePozycjiKolejki::ActNewExecute()
{
    // The next entry starts in the queue of the one shown. The key must be set before the base
    // call, as InitNewRecord reads it.
    if (HasRow())
        SetKeyValue(kQueueKey, Field("id_kolejki"));
    TfABFDSetsDlg::ActNewExecute();
}

void TfKol_DanePozycjiKolejki::InitNewRecord()
{
    // Category and year come before the queue, because QueueChosen uses both to find the planned
    // date.
    dsetMain.Set({
        {"status", QueueEntryStatus::kNew},
        {"kat_medyczna", MedicalCategory::kStable},
        {"doklad_plan", kPlannedToTheDay},
        {"dt_rozp", ThisMinute()},
        {"kol_rok", AppCtxGeneral().GetWorkYear()},
        {"id_lek_plan", AppCtxGeneral().GetUserId()},
    });
    const Variant queue = GetKeyValue(kQueueKey);
    // Without a queue in the keys the only active one is taken; a result of 0 becomes Null and
    // leaves the field empty.
    Field("id_kolejki")
        .SetIfChanged(queue.HasValue() ? queue : Variant(TPF_Rezerwacje_FunDod::GetSingleActiveQueue()).NullIfZero());
    if (GetKeyValue(kPatientKey).HasValue())
        Field("id_pac") = GetKeyValue(kPatientKey);
    // Comes last so that a date given by the caller replaces the one that QueueChosen proposed.
    if (GetKeyValue(kPlannedDateKey).HasValue())
        Field("data_na") = GetKeyValue(kPlannedDateKey);
}

void TfKol_DanePozycjiKolejki::QueueChosen()
{
    const int queueId = Field("id_kolejki").AsInt();
    Field("rodzaj_kolejki") = db::Scalar(R"sql(SELECT rodzaj_kolejki FROM kolejka WHERE id_kolejki = :0)sql", queueId);
    // Proposes the last planned date for the queue, year and category, unless the caller has fixed
    // the date.
    if (Param() != kDateIsFixed)
        Field("data_na") = LastPlannedDate(queueId, Field("kol_rok").AsInt(), Field("kat_medyczna").AsString());
}

void TfKol_DanePozycjiKolejki::Correct()
{
    // An existing entry keeps both values; only an insert draws a new id.
    if (IsInserting())
        dsetMain.Set({{"ks_ocz_rok", Field("kol_rok")}, {"ks_ocz_nr", db::NextId()}});
}

void TfKol_DanePozycjiKolejki::ActCancelExecute()
{
    TfABFDSetsDlg::ActCancelExecute();
    // A dialog opened without an entry has nothing to show after the cancel and closes; otherwise
    // it stays open.
    if (!GetKeyValue(kEntryKey).HasValue())
        Close();
}

void TfKol_DanePozycjiKolejki::ActDeleteExecute()
{
    // The question is passed on as a function, so DeleteEntryAsUser decides when to ask it.
    DeleteEntryAsUser(Field("id_plan_przyj").AsInt(), [this] { ConfirmDelete(); });
    resultValue = Field("id_plan_przyj");
    Close(ModalResult::Ok);
}
