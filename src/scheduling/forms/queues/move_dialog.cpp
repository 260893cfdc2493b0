/*
 * Moves entries between two queues on screen first, and writes them to the database only on
 * acceptance. Move() carries rows from the source list to the target list, collects their ids in
 * movedEntries_ and puts their number in the form's own row, which marks the form as changed.
 * Accepting that row runs StoreMoves(). Both accepting and cancelling end in StartAfresh(), which
 * rereads the two lists. Until then the queues and the closed-entry boxes stay locked, because
 * reloading a list would lose the moves shown in it.
 */
#include "scheduling/forms/queues/move_dialog.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/entries.h"

using namespace ui;

namespace {

constexpr int kMostNamesShown = 10;

// A closed entry does not count as waiting, so it can be moved even to a queue where its patient
// already waits.
bool IsWaiting(const DataRow& row)
{
    return row["status"] != QueueEntryStatus::kClosed;
}

} // namespace

void TfKol_PrzenoszeniePomiedzyKolejkami::Build()
{
    SetCaption("Przenoszenie pacjentów pomiędzy kolejkami");
    // The form's own row only counts the moves, so that it has changes to accept, cancel and ask about.
    Query(R"sql(SELECT 0 AS przeniesione)sql");
    // The form's row comes from a constant SELECT and has no table to be written to. The hook
    // stores the moves instead, and only after that reports the row as applied.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) {
        StoreMoves();
        update.applied = true;
    };

    SetPreferredSize(1300, 620);
    SetContent(Column{
        Row{SideGroup("Z kolejki", source_, true), MoveButtons(), SideGroup("Do kolejki", target_, false)}.Stretch(),
        Row{Check{"z_data", "Przenieś pozycje z datą:"},
            Date{"data"}.EnabledWhen([this] { return Input("z_data").AsBool(); })},
        Label{
            "W przypadku zaznaczenia pola 'Pokazuj także zrealizowanych' możliwe jest przenoszenie pozycji już zrealizowanych"}
            .Muted(),
    }
                   .Source(Inputs()));
    // The date is offered but takes effect only when its box is ticked.
    Input("data") = Today();
    // Load() reads the inputs, so the first loading follows their creation in SetContent().
    StartAfresh();
}

// Builds one half of the form. The callbacks keep a reference to side, so it has to be a member
// such as source_ or target_, not a local value.
Element TfKol_PrzenoszeniePomiedzyKolejkami::SideGroup(const QString& title, Side& side, bool selectable)
{
    // Evaluated again as the form changes: the first move locks both halves, and StartAfresh()
    // unlocks them.
    const auto nothingMoved = [this] { return movedEntries_.empty(); };
    const auto load = [this, &side] { Load(side); };
    return Group{
        title,
        Column{
            Form{
                {"Kolejka:",
                 Combo{side.Queue(), queue_dict::kQueues}.Shows(fsKodNazwa).OnChange(load).EnabledWhen(nothingMoved)},
                {"Komórka:", Lookup{side.Cell(), queue_dict::kCells}.Params(WorkYearText()).ReadOnly()},
            },
            Grid{
                {"kol_nr_poz", 4, "Nr"},
                {"kol_rok", 5, "Rok"},
                {"pac_nii", 20, "Nazwisko i imię~świadczeniobiorcy"},
                {"dt_rozp", 15, "Data wpisu"},
                {"data_na", 15, "Data planowana"},
                {"kod_ch", 14, "Rozpoznanie", queue_dict::kDiagnoses},
            }
                .Source(side.entries)
                .MultiSelect(selectable ? GridSelection::Multiple : GridSelection::Single)
                .As(side.grid)
                .Stretch(),
            Check{side.ShowsClosed(), "Pokazuj także zrealizowanych"}.OnChange(load).EnabledWhen(nothingMoved),
        }}
        .Stretch();
}

Element TfKol_PrzenoszeniePomiedzyKolejkami::MoveButtons()
{
    // A move needs rows in the source and a chosen target that differs from the source. The source
    // queue needs no check of its own, as without one its list is empty.
    const auto canMove = [this] {
        return !source_.entries.IsEmpty() && !Input(target_.Queue()).IsBlank() &&
               Input(source_.Queue()) != Input(target_.Queue());
    };
    // Bookmarks are collected before anything moves, because Move() deletes rows from the very
    // list being walked here.
    const auto moveChosen = [this] {
        std::vector<Bookmark> chosen;
        for (const DataRow& row : source_.grid->ChosenRows())
            chosen.push_back(row.GetBookmark());
        Move(chosen);
    };
    const auto moveAll = [this] {
        std::vector<Bookmark> all;
        for (const DataRow row : source_.entries)
            all.push_back(row.GetBookmark());
        Move(all);
    };
    return Column{Spacer{}, AddAction(">", moveChosen).Hint("Przenieś zaznaczone").EnabledWhen(canMove),
                  AddAction(">>", moveAll).Hint("Przenieś wszystkie").EnabledWhen(canMove), Spacer{}};
}

// Replaces the side's rows with those stored in the database. Without a chosen queue the
// comparison with null matches nothing and the list is empty. Both sides use this one query, so
// their columns agree and Move() can copy a row's values as they are.
void TfKol_PrzenoszeniePomiedzyKolejkami::Load(Side& side)
{
    const Variant queue = Input(side.Queue());
    Input(side.Cell()) = db::Scalar(R"sql(SELECT kod_tech_komor_new FROM kolejka WHERE id_kolejki = :0)sql", queue);
    side.entries.Open(R"sql(
        SELECT id_plan_przyj, kol_nr_poz, kol_rok, dt_rozp, data_na, kod_ch, id_pac, pp.status,
               concat_ws(' ', nazwisko, imiona) AS pac_nii
          FROM plan_przyjecie pp JOIN pacjent USING (id_pac)
         WHERE id_kolejki = :0 AND (:1 OR pp.status <> '3') ORDER BY data_na DESC)sql",
                      queue, Input(side.ShowsClosed()).AsBool());
}

void TfKol_PrzenoszeniePomiedzyKolejkami::StartAfresh()
{
    // Forgetting the ids keeps the next acceptance from storing the same moves again, and releases
    // the locked inputs.
    movedEntries_.clear();
    Load(source_);
    Load(target_);
}

void TfKol_PrzenoszeniePomiedzyKolejkami::ActCancelExecute()
{
    TfABFDSetsDlg::ActCancelExecute();
    StartAfresh();
}

// Returns the rows that may be moved and asks about the rest. If patient 7 is waiting in the
// target, a waiting entry of patient 7 is left out, while a closed one passes.
std::vector<Bookmark> TfKol_PrzenoszeniePomiedzyKolejkami::WithoutThoseWaitingInBoth(const std::vector<Bookmark>& rows)
{
    const std::vector<int> waiting = db::Column<int>(
        R"sql(SELECT id_pac FROM plan_przyjecie WHERE id_kolejki = :0 AND status <> '3')sql", Input(target_.Queue()));
    const QSet<int> inTarget(waiting.begin(), waiting.end());
    std::vector<Bookmark> movable;
    QStringList leftOut;
    for (const Bookmark bookmark : rows) {
        const DataRow row(source_.entries, bookmark);
        if (IsWaiting(row) && inTarget.contains(row["id_pac"].AsInt()))
            leftOut << row["pac_nii"].AsString();
        else
            movable.push_back(bookmark);
    }
    // Ten names are listed in full. With eleven or more, the first ten are followed by dots.
    if (leftOut.size() > kMostNamesShown)
        leftOut = leftOut.first(kMostNamesShown) << "...";
    AskIf(!leftOut.isEmpty(), Format("Niżej wymienieni pacjenci posiadają aktywne pozycje w obu kolejkach\r\n"
                                     "i nie zostaną przeniesieni:\r\n\r\n%s\r\nKontynuować?",
                                     leftOut.join("\r\n") + "\r\n"));
    return movable;
}

void TfKol_PrzenoszeniePomiedzyKolejkami::Move(const std::vector<Bookmark>& rows)
{
    const std::vector<Bookmark> movable = WithoutThoseWaitingInBoth(rows);
    // Returning here leaves the form's row untouched, so an attempt that moves nothing does not
    // count as a change.
    if (movable.empty())
        return;
    // The selection refers to rows that are about to be deleted.
    source_.grid->ClearSelection();
    // The two guards last until the method ends and spare the grids from following every step of
    // the loop.
    const ControlsOff sourceOff(source_.entries);
    const ControlsOff targetOff(target_.entries);
    for (const Bookmark bookmark : movable) {
        source_.entries.GotoBookmark(bookmark);
        // The id and the values must be taken before Delete(), after which the current row is no
        // longer this one.
        movedEntries_.push_back(source_.entries["id_plan_przyj"].AsInt());
        target_.entries.AppendRow(source_.entries.CurrentRow().Values());
        source_.entries.Delete();
    }
    // This is the total since the last start: moving 3 rows and then 2 gives 5.
    dsetMain.Set({{"przeniesione", movedEntries_.size()}});
}

void TfKol_PrzenoszeniePomiedzyKolejkami::StoreMoves()
{
    // An unticked box passes an empty date, so a date left in the disabled input has no effect.
    const QDate date = Input("z_data").AsBool() ? Input("data").AsDate() : QDate();
    // The list shows the latest date first; the new numbers follow the order in which the patients were entered.
    std::sort(movedEntries_.begin(), movedEntries_.end());
    // The target is read only now, yet it is still the queue for which the rows were moved, since
    // its input is locked after the first move. Ids collected as 52, 17, 30 are stored as 17, 30,
    // 52.
    for (const int entryId : movedEntries_)
        TPF_Kolejki_FunDod::MoveEntryToQueue(entryId, Input(target_.Queue()).AsInt(), date);
}
