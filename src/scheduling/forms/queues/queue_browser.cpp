/*
 * Lists the queues under a filter and offers the id of the selected one to the other forms of the
 * flow. Build() sets up the query, grid and filter, and starts with the queues that are not
 * deleted. The titles are put together from the selected row and the activity under which the form
 * is running. Deleting checks the user's right and the stored state of the queue before handing
 * over to the shared deletion rule.
 */
#include "scheduling/forms/queues/queue_browser.h"

#include "core/message_box.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/codes.h"
#include "scheduling/logic/queues/queues.h"

using namespace ui;

void TfKol_PrzegladKolejek::Build()
{
    SetCaption("Przegląd kolejek");
    // The procedure code is selected twice, so that the grid can show it once as a code and once
    // as its dictionary name. NULLS FIRST puts a cell's general queue above its procedure queues.
    Query(R"sql(
        SELECT id_kolejki, nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc,
               kod_kol_proc AS opis_procedury, czy_usuniete, data_eksportu_ost, data_oceny
          FROM kolejka --WHERE_PHRASE
         ORDER BY kod_tech_komor_new, kod_kol_proc NULLS FIRST)sql");
    // The list of one queue's entries follows this path, so the two must be changed together.
    Selects({"kolejka/id_kolejki"});
    // Judged from the row on screen, which may be out of date. ActDeleteExecute() therefore asks
    // the database again.
    ActDelete.EnabledWhen([this] { return Field("czy_usuniete") == QueueState::kActive; });

    filterOnTop = true;
    SetFilter(Row{
        "Rodzaj kolejki:",
        Combo{"rodzaj_kolejki__EQ", queue_dict::kKinds}.AllowEmpty(),
        "Centralny kod komórki:",
        Lookup{"kod_tech_komor_new__EQ", queue_dict::kCells}.Params(WorkYearText()).CodeOnly(),
        "Kod procedury:",
        Lookup{"kod_kol_proc__EQ", queue_dict::kProcedures}.CodeOnly(),
        Check{"tylko_aktywne", "Tylko aktywne"}.Where("czy_usuniete = 'N'"),
    });
    SetContent(Grid{
        {"nazwa", 32, "Nazwa kolejki"},
        {"kod_tech_komor_new", 13, "Centralny kod~kom. org."},
        {"kod_komorki", 13, "Cz. VIII kodu~res. kom. org."},
        {"kod_kom_ext", 13, "Cz. VII kodu~res. kom. org."},
        {"kod_kol_proc", 10, "Kod~procedury"},
        {"opis_procedury", 30, "Opis procedury", queue_dict::kProcedures},
        {"czy_usuniete", 11, "Czy~usunięta", queue_dict::kStates},
        {"data_eksportu_ost", 11, "Data ost.~eksportu"},
        {"data_oceny", 11, "Data ost.~oceny"},
    }
                   .OnActivate([this] { Flow().RunCallable(queue_activity::kQueueData, this); }));

    // Set before the filter is applied, so deleted queues stay hidden until the user unticks the
    // box.
    Filter("tylko_aktywne") = true;
    ApplyFilter();
}

QString TfKol_PrzegladKolejek::GetFormTitle()
{
    return "Przegląd kolejek oczekujących - " + GetSelectionTitle();
}

QString TfKol_PrzegladKolejek::GetSelectionTitle()
{
    // The name and cell code below come from the current row, so an empty list is answered first.
    if (!HasRow())
        return "Nie wybrano kolejki";
    // Without a flow, or with no activity found for this form, the title falls back to the word
    // for a queue.
    const TBryRunningActivity* activity = HasFlow() ? Flow().ActivityOf(*this) : nullptr;
    const QString subject = activity && activity->id == queue_activity::kStatistics ? "Statystyki" : "Kolejka";
    return Markup("%1: <B>%2</B> (%3)", subject, Field("nazwa").AsString(), Field("kod_tech_komor_new").AsString());
}

bool TfKol_PrzegladKolejek::IsActivityCallEnabled(int code)
{
    // Both activities concern one particular queue. All other codes are left to the base class.
    if (code == queue_activity::kQueueData || code == queue_activity::kNewStatistic)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfKol_PrzegladKolejek::ActDeleteExecute()
{
    // The right is demanded before the queue is read or the user is asked anything.
    Rights().Require({Right::DefineQueues});
    const int queueId = Field("id_kolejki").AsInt();
    // Another user may have deleted the queue since the list was read.
    if (TPF_Kolejki_FunDod::IsQueueDeleted(queueId))
        TMessageBox::Info("Wybrana kolejka została już usunięta.");
    else
        DeleteQueueAsUser(queueId, [this] { ConfirmDelete(); });
    // Done in both cases, so a queue found to be already deleted also appears in its present
    // state.
    RefreshData();
}
