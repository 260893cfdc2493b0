/*
 * Builds the rows that tell the shell how each activity of the waiting queues is opened, what it
 * gives back and what its caller does then. A row's opening steps stand in order: checks of the
 * selected keys first, then the step that opens a form, so a check that fails throws before a
 * window appears. The keys travel by name, such as kQueue and kEntry, and the checks and the forms
 * read the same ones. When a started activity finishes, the handler under `returns` refreshes a
 * list or hands the result to the entry dialog. Rows for entries come from small builders, because
 * several codes open the same dialog with another variant.
 */
#include "scheduling/forms/queues/activities.h"

#include "core/message_box.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/queues/bulk_statistics.h"
#include "scheduling/forms/queues/entry_dialog.h"
#include "scheduling/forms/queues/entry_lists.h"
#include "scheduling/forms/queues/move_dialog.h"
#include "scheduling/forms/queues/queue_browser.h"
#include "scheduling/forms/queues/queue_dialog.h"
#include "scheduling/forms/queues/reschedule_dialog.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/forms/queues/statistics_dialog.h"
#include "scheduling/forms/queues/statistics_list.h"
#include "scheduling/forms/queues/strike_off_dialog.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"

using namespace queue_activity;
using namespace TPF_Kolejki_FunDod;

namespace {

// The checks and the Sel keys of the forms must use the same text, or a check would look at
// another value than the form opens with.
constexpr auto kQueue = "kolejka/id_kolejki";
constexpr auto kEntry = "plan_przyjecie/id_plan_przyj";
// Holds neither New nor Delete; the row of an existing statistic adds Op::Delete itself.
constexpr Operations kEditing{Op::Refresh, Op::Edit};

// Used for the dictionary of queues once AttachQueueDictionary has attached it; apart from the two
// columns it behaves as its base class.
class TSluDictImpl_Kolejka : public TSluDictImpl_BD {
public:
    explicit TSluDictImpl_Kolejka(TSluDict& dict) : TSluDictImpl_BD(dict)
    {
        SetColumn("NAZ", 50);
        SetColumn("NAZ_ALT", 50, "Procedura");
    }
};

// Ends the opening of an activity when `unavailable` is true, and otherwise does nothing. The
// message has to come before the throw, as nothing after the throw runs.
void EndIf(bool unavailable, const QString& reason)
{
    if (!unavailable)
        return;
    TMessageBox::Info(reason);
    throw Abort();
}

/// Without a message for its absence the queue is optional.
Step QueueIsActive(const QString& noQueue = {})
{
    // The step runs after this function has returned, so it captures by copy; a captured reference
    // to `noQueue` could outlive the default argument.
    return [=](TBryRunningActivity& activity) {
        // An empty text selects the lenient reading: with no queue selected the value stays empty
        // and the step passes, as NewEntry needs. With a text, a queue must be there.
        const Variant queue = noQueue.isEmpty() ? activity.Selected(kQueue) : activity.Required(kQueue, noQueue);
        // HasValue stands first so that an absent queue is never looked up as a number.
        EndIf(queue.HasValue() && IsQueueDeleted(queue.AsInt()), "Czynność niedostępna dla nieaktywnych kolejek.");
    };
}

// Only demands that an entry is selected and drops the value; later steps and the form read it
// again by the same key.
Step HasEntry(const QString& noEntry)
{
    return [=](TBryRunningActivity& activity) { activity.Required(kEntry, noEntry); };
}

// Belongs after HasEntry in a row, because it turns the selected entry into a number without
// asking whether there is one.
void EntryIsActive(TBryRunningActivity& activity)
{
    EndIf(IsEntryDeactivated(activity.Selected(kEntry).AsInt()), "Czynność niedostępna dla wykreślonych pozycji.");
}

// Deletion depends on the entry, so it cannot stand in the fixed list of EntryEditor. This step
// adds it to the running activity when the last status is blank.
void OfferDeletionUnlessReported(TBryRunningActivity& activity)
{
    if (activity.Selected("plan_przyjecie/status_ost").IsBlank())
        activity.callables.push_back({call::kDelete, "Usuń"});
}

// An activity without a window: it works on the rows that the calling list shows, passed as a
// handle to its statement, and asks before it changes them.
void MarkListedEntriesRealised(TBryRunningActivity& activity)
{
    const auto listed = activity.Required("plan_przyjecie/dataset", "RealizacjaPozycji - brak datasetu pozycji.")
                            .AsHandle<db::Statement>();
    // Taken once, so that the time shown in the question is also the limit used for the marking.
    // If the question appears at 10:00 and is answered at 10:05, the limit passed on is still
    // 10:00.
    const QDateTime now = Now();
    ConfirmOrAbort(
        Format("Wszystkie aktywne pozycje, dla których planowana data realizacji jest wcześniejsza niż %s\r\n"
               "zostaną zaznaczone jako zrealizowane z datą realizacji równą dacie planowanej.\r\n\r\nKontynuować?",
               FormatDateTime(now)));
    // Many entries may have changed, so there is no single id to give and Null goes out under
    // `id_poz`. When nothing was marked the output is left untouched.
    if (MarkOverdueEntriesRealised(listed, now) > 0)
        activity.output = {"id_poz", Variant::Null()};
}

// The part that new and existing entries share. The callers differ in the code and the opening
// steps, and may add rights to the row they get.
Activity EntryEditor(int id, std::vector<Step> opens)
{
    // Turns a method of the dialog into a return handler. The method runs only when the finished
    // activity left an output, so one that ends without a result does not make the dialog read its
    // data again.
    const auto handOutputTo = [](void (TfKol_DanePozycjiKolejki::*take)()) {
        return [take](TBryRunningActivity& activity) {
            if (!Flow().LastFinishedOutput().IsEmpty())
                (activity.MainForm<TfKol_DanePozycjiKolejki>()->*take)();
        };
    };
    // Changed patient data goes to PatientChanged, and the three operations on the entry go to
    // EntryChanged. The history has no handler, as its row gives nothing back.
    return {.id = id,
            .rights = {Right::WorkWithQueues, Right::ChangeQueueEntries, Right::ViewPatients, Right::ChangePatients},
            .opens = std::move(opens),
            .gives = "id_poz",
            .callables = {{call::kNew, "Nowa"},
                          {.code = kEntryHistory, .caption = "Historia zmian", .icon = "view-history"},
                          {kPatientData, "Dane pacjenta"}},
            .returns = {
                {{kPatientData}, handOutputTo(&TfKol_DanePozycjiKolejki::PatientChanged)},
                {{kChangeDate, kChangeCategory, kStrikeOff}, handOutputTo(&TfKol_DanePozycjiKolejki::EntryChanged)}}};
}

// `variant` reaches the dialog as its parameter: 0 lets the choice of a queue propose a date,
// kDateIsFixed keeps the date as it is.
Activity NewEntry(int id, int variant)
{
    // The order must match KeyIndex in the dialog: entry, queue, patient, planned date. The empty
    // first Sel keeps the entry's place; without it the queue would be read as the entry.
    const std::vector<Sel> keys{Sel{}, Sel{kQueue}, Sel{"pacjent/id_pac"}, Sel{"ter_wydarzenie/dt_pocz"}};
    return EntryEditor(id, {QueueIsActive(), Main<TfKol_DanePozycjiKolejki>(keys, Op::New, kFullAccess, variant),
                            OfferDeletionUnlessReported});
}

// Demands both the entry and its queue, though the dialog gets only the entry key; the queue
// serves the check for inactive queues.
Activity ExistingEntry()
{
    Activity row =
        EntryEditor(kEntryData, {HasEntry("DanePozycjiKolejki - brak identyfikatora pozycji"),
                                 QueueIsActive("DanePozycjiKolejki - brak identyfikatora kolejki."),
                                 Main<TfKol_DanePozycjiKolejki>({Sel{kEntry}}), OfferDeletionUnlessReported});
    // Showing a stored entry asks for one right more than entering a new one, so it is added here
    // and not in EntryEditor.
    row.rights.push_back(Right::ViewPersonalData);
    return row;
}

// The change of date and the change of category open the same dialog and differ only in `variant`.
// HasEntry has to stay ahead of EntryIsActive, which relies on the selected entry.
Activity EntryChange(int id, int variant)
{
    return {.id = id,
            .rights = {Right::WorkWithQueues, Right::ChangeQueueEntries, Right::MoveQueueEntries},
            .opens = {HasEntry("ZmianaPozycjiKolejki - brak identyfikatora pozycji."),
                      QueueIsActive("ZmianaPozycjiKolejki - brak identyfikatora kolejki."), EntryIsActive,
                      Modal<TfKol_PrzesunPozycje>({Sel{kEntry}}, Op::Edit, kEditing, variant)},
            .gives = "id_poz"};
}

} // namespace

void AttachQueueDictionary()
{
    Slu().GetDict(queue_dict::kQueues).Attach<TSluDictImpl_Kolejka>();
}

Activities QueueActivities()
{
    const std::vector<Right> defining{Right::ViewQueues, Right::DefineQueues};
    const std::vector<Right> viewing{Right::ViewQueues, Right::ViewPatients};
    const std::vector<Right> changing{Right::WorkWithQueues, Right::ChangeQueueEntries};
    const std::vector<Right> keepingStatistics{Right::WorkWithQueues, Right::KeepQueueStatistics};
    // Browsers refresh and delete, but neither insert nor edit in place; new and changed records
    // go through activities of their own.
    const Operations browsing = Op::Refresh | Op::Delete;
    // The name under `gives` must be the one that the caller's refresh reads: an entry comes back
    // as `id_poz` and is matched to the column `id_plan_przyj`, hence the two names in
    // RefreshLower and RefreshMain. The overview and the statistics share the queue browser as
    // their upper part and differ in the lower one. As in NewEntry, the empty first Sel of a new
    // statistic keeps the place of its missing id.
    return {
        {.id = kQueues,
         .rights = viewing,
         .start = StartEntry{Section::Queues, "Przegląd kolejek"},
         .opens = {Main<TfKol_PrzegladKolejek>({}, Op::Refresh, browsing),
                   Lower<TfKol_PrzegladKolejek_aux>({}, Op::Refresh, browsing)},
         .callables =
             {
                 {kNewQueue, "Nowa"},
                 {kQueueData, "Dane"},
                 {call::kDelete, "&Usuń kolejkę", Place::Menu},
                 {.code = kStatistics, .caption = "Statystyki", .icon = "view-statistics"},
                 {.code = kAllEntries, .caption = "Lista oczekujących", .icon = "view-list-details"},
                 {.code = kCompleteStatistics, .caption = "Uzupełnianie statystyk", .icon = "accessories-calculator"},
                 {kMoveEntries, "&Przenoszenie między kolejkami", Place::Menu},
             },
         .lowerCallables =
             {
                 {kNewEntry, "Nowa pozycja"},
                 {kEntryData, "Dane pozycji"},
                 {kChangeDate, "Zmień termin"},
                 {kChangeCategory, "Zmień kategorię"},
                 {.code = kStrikeOff, .caption = "Wykreśl pozycję", .icon = "list-remove"},
                 {.code = kMarkOverdueRealised, .caption = "Zaznacz zrealizowane", .icon = "dialog-ok"},
             },
         .returns = {{{kNewQueue, kQueueData}, RefreshMain("id_kolejki")},
                     {{kNewEntry, kEntryData, kChangeDate, kChangeCategory, kStrikeOff, kMarkOverdueRealised,
                       kAllEntries, kMoveEntries},
                      RefreshLower("id_poz", "id_plan_przyj")}}},
        {.id = kNewQueue,
         .rights = defining,
         .opens = {Modal<TfKol_DaneKolejki>({}, Op::New, Op::Refresh | Op::New | Op::Delete)},
         .gives = "id_kolejki"},
        {.id = kQueueData,
         .rights = defining,
         .opens = {Modal<TfKol_DaneKolejki>({Sel{kQueue, "DaneKolejki - brak identyfikatora kolejki."}})},
         .gives = "id_kolejki"},

        {.id = kAllEntries,
         .rights = viewing,
         .start = StartEntry{Section::Queues, "Zbiorcza lista oczekujących"},
         .opens = {Main<TfKol_PrzegladOczekujacychZbiorczo>({}, Op::Refresh, browsing)},
         .callables = {{kNewEntry, "Nowa pozycja"}, {kEntryData, "Dane pozycji"}},
         .returns = {{{kNewEntry, kEntryData}, RefreshMain("id_poz", "id_plan_przyj")}}},
        NewEntry(kNewEntry, 0),
        NewEntry(kNewEntryForBooking, TfKol_DanePozycjiKolejki::kDateIsFixed),
        ExistingEntry(),
        EntryChange(kChangeDate, 0),
        EntryChange(kChangeCategory, TfKol_PrzesunPozycje::kSwitchCategory),
        {.id = kEntryHistory,
         .rights = {Right::ViewQueues},
         .opens = {Modal<TfKol_HistoriaZmian>({Sel{kEntry, "PrzegladHistZmian - brak identyfikatora pozycji."}},
                                              Op::Refresh, Op::Refresh)}},
        {.id = kStrikeOff,
         .rights = {Right::WorkWithQueues, Right::ChangeQueueEntries, Right::StrikeOffQueueEntries},
         .opens = {HasEntry("WykresPozycjeKolejki - brak identyfikatora pozycji."),
                   QueueIsActive("WykreslPozycjeKolejki - brak identyfikatora kolejki."), EntryIsActive,
                   Modal<TfKol_WykreslPozycje>({Sel{kEntry}}, Op::Refresh, kEditing)},
         .gives = "id_poz"},
        {.id = kMarkOverdueRealised,
         .rights = changing,
         .opens = {QueueIsActive("RealizacjaPozycji - brak identyfikatora kolejki."), MarkListedEntriesRealised}},
        {.id = kMoveEntries,
         .rights = changing,
         .start = StartEntry{Section::Queues, "Przenoszenie między kolejkami"},
         .opens = {Modal<TfKol_PrzenoszeniePomiedzyKolejkami>({}, Op::Refresh, kEditing)}},

        {.id = kStatistics,
         .rights = {Right::WorkWithQueues},
         .start = StartEntry{Section::Queues, "Statystyki kolejek"},
         .opens = {SharedMain<TfKol_PrzegladKolejek>({}, Op::Refresh, browsing),
                   Lower<TfKol_PrzegladStatystyk_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{kNewStatistic, "Nowa statystyka"}},
         .lowerCallables = {{kStatisticData, "Dane statystyki", Place::Top}},
         .returns = {{{kQueueData}, RefreshMain("id_kolejki")},
                     {{kNewStatistic, kStatisticData}, RefreshLower("id_stat")}}},
        {.id = kNewStatistic,
         .rights = keepingStatistics,
         .opens = {QueueIsActive("NowaStatystyka - brak identyfikatora kolejki."),
                   Modal<TfKol_DaneStatystyki>({Sel{}, Sel{kQueue}}, Op::New, kEditing)},
         .gives = "id_stat"},
        {.id = kStatisticData,
         .rights = keepingStatistics,
         .opens = {QueueIsActive("DaneStatystyki - brak identyfikatora kolejki."),
                   Modal<TfKol_DaneStatystyki>(
                       {Sel{"kolejka_stat/id_stat", "DaneStatystyki - brak identyfikatora statystyki."}, Sel{kQueue}},
                       Op::Refresh, kEditing | Op::Delete)},
         .gives = "id_stat"},
        {.id = kCompleteStatistics,
         .rights = keepingStatistics,
         .start = StartEntry{Section::Queues, "Uzupełnianie statystyk"},
         .opens = {Main<TfKol_UzupelnijStatystykiZbiorczo>({}, Op::Refresh, kEditing)}},
    };
}
