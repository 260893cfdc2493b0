/*
 * Lets the user complete one month's statistics for many queues in a single grid. The query lists
 * the queues with their stored numbers or with blanks, the user types or lets Compute fill the
 * rows, and on saving each changed row goes to StoreRow instead of the usual update. Reading,
 * computing, checking and storing all use reportingDate_, so it may change only after pending
 * edits have been cancelled, as MonthChosen does.
 */
#include "scheduling/forms/queues/bulk_statistics.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/leaving.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/forms/queues/statistics_values.h"
#include "scheduling/logic/queues/queues.h"

using namespace ui;
using namespace TPF_Kolejki_FunDod;

namespace {

// The month stands in the join condition and not under WHERE, so a queue without a statistic for
// it still appears, with blank numbers. A Null kind or cell switches that filter off. With
// `only_new` true, a queue that already has a statistic for the month drops out; with false both
// sorts are listed.
constexpr auto kQueues = R"sql(
    SELECT k.id_kolejki, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc, nazwa,
           dt_oceny, dt_dok_oceny, dt_modyf,
           lb_oczek_pil, rz_sr_czas_ocz_pil, sz_sr_czas_ocz_pil, lb_skresl_m_pil, lb_skresl_m_wyk_swiad_pil, lb_skresl_p_wyk_swiad_pil,
           lb_oczek_sta, rz_sr_czas_ocz_sta, sz_sr_czas_ocz_sta, lb_skresl_m_sta, lb_skresl_m_wyk_swiad_sta, lb_skresl_p_wyk_swiad_sta
      FROM kolejka k LEFT JOIN kolejka_stat s ON s.id_kolejki = k.id_kolejki AND s.dt_oceny = :month
     WHERE czy_usuniete = 'N' AND (:kind IS NULL OR rodzaj_kolejki = :kind) AND (:cell IS NULL OR kod_tech_komor_new = :cell)
       AND NOT (:only_new AND s.id_stat IS NOT NULL)
     ORDER BY kod_tech_komor_new, kod_kol_proc NULLS FIRST)sql";

/// A stored statistic has to be reported again.
void StoreRow(const RowUpdate& update, QDate reportingDate)
{
    const int queueId = update["id_kolejki"].AsInt();
    // The update is only put together here and runs after the insert below. Each appended piece
    // counts its own parameters from :0.
    db::Statement store(R"frag(UPDATE kolejka_stat SET dt_dok_oceny = :0)frag", update["dt_dok_oceny"]);
    // A column name cannot be a bound parameter, so it is joined into the text, while its value is
    // bound.
    for (const NamedValue& number : StatisticsColumns())
        store.Append(", " + number.name + " = :0", update[number.name]);
    store.Append(R"frag( WHERE id_kolejki = :0 AND dt_oceny = :1)frag", queueId, reportingDate);

    // Makes sure that the row exists before the update, which would otherwise change nothing for a
    // new month. For an existing row the conflict branch puts the status back to its default and
    // clears the generation number.
    db::Execute(R"sql(
        INSERT INTO kolejka_stat (id_kolejki, dt_oceny) VALUES (:0, :1) ON CONFLICT (id_kolejki, dt_oceny)
            DO UPDATE SET status = DEFAULT, nr_generacji = NULL, dt_modyf = DEFAULT, uzy_modyf = DEFAULT)sql",
                queueId, reportingDate);
    db::Execute(store);
    BumpQueueVersion(queueId);
}

// Marks a column that the user may fill in; the background is the same for each row, whatever its
// data.
Col Typed(Col column)
{
    return column.Editable().Style([](const DataRow&) { return CellStyle{.background = theme::kBulkGround}; });
}

std::vector<Col> Columns()
{
    std::vector<Col> columns{
        {"rodzaj_kolejki", 24, "Rodzaj~kolejki", queue_dict::kKinds},
        {"kod_tech_komor_new", 12, "Centralny kod~komórki org."},
        {"kod_komorki", 9, "Część VIII~kodu res."}, {"kod_kom_ext", 9, "Część VII~kodu res."},
        {"kod_kol_proc", 9, "Kod~procedury"},       {"nazwa", 26, "Nazwa kolejki"},
        {"dt_oceny", 13, "Data~sprawozdawcza"},     Typed({"dt_dok_oceny", 11, "Data~oceny"}),
    };
    // Names without the ending for the kind of case; the full names come from kind.Column below
    // and must exist in the query, such as lb_oczek_pil and lb_oczek_sta.
    const std::pair<const char*, const char*> numbers[] = {
        {"lb_oczek", "Liczba~oczek."},
        {"rz_sr_czas_ocz", "Rzecz. czas~oczek."},
        {"sz_sr_czas_ocz", "Szac. czas~oczek."},
        {"lb_skresl_m", "Liczba~skreśl."},
        {"lb_skresl_m_wyk_swiad", "Liczba skreśl.~dany mies."},
        {"lb_skresl_p_wyk_swiad", "Liczba skreśl.~ost. 6 mies."},
    };
    // Kinds form the outer loop so that the six columns of one kind stand side by side under their
    // common group title.
    for (const CaseKind& kind : kCaseKinds) {
        for (const auto& [column, title] : numbers)
            columns.push_back(Typed({kind.Column(column), 11, title}).Group(kind.title));
    }
    columns.push_back({"dt_modyf", 16, "Data~modyfikacji"});
    return columns;
}

} // namespace

void TfKol_UzupelnijStatystykiZbiorczo::Build()
{
    SetCaption("Zbiorcze uzupełnianie statystyk");
    Query(kQueues);
    LimitStatisticsNumbers(dsetMain);
    dsMain.autoEdit = true;
    // Replaces the plain opening, because the query's parameters have to be set each time before
    // it runs.
    datamgrMain.onOpenData = [this] { OpenMonth(); };
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) {
        StoreRow(update, reportingDate_);
        // Tells the provider that the row is already written. The query joins two tables, and
        // StoreRow writes the numbers to the statistics alone.
        update.applied = true;
    };
    // Both buttons work while a row is being edited as well as when finished rows wait for saving.
    for (Action* action : {&ActAccept, &ActCancel})
        action->onUpdate = [this, action] { action->enabled = Master().Editing() || IsModified(); };

    // MonthLine also sets reportingDate_, so the content must be built before the data is first
    // opened.
    SetContent(Column{Column{MonthLine(), FilterLine()}.Source(Inputs()), Grid(Columns()).Stretch()});
    SetButtons(Row{Spacer{}, Button{ActAccept}.Primary(), Button{ActCancel}.Cancels()});
    Input("tylko_nowe") = "0";
}

Element TfKol_UzupelnijStatystykiZbiorczo::MonthLine()
{
    // The later code needs both dates: the first is the month shown at the start, the second is
    // the other choice.
    const std::vector<QDate> dates = LatestReportingDates(2);
    reportingDate_ = dates.front();
    const ListItems months{MonthItem(dates[0]), MonthItem(dates[1])};
    Action& actObliczStatystyki =
        AddAction("Oblicz statystyki", [this] { Compute(); }).Icon("accessories-calculator").EnabledWhen([this] {
            return HasRow();
        });
    // The month choice has no field name, so its value is read through months_. The label takes a
    // function and so follows reportingDate_ when the month changes.
    return Row{
        "Miesiąc:",
        Choice{{}, months}.Initial(months.front().value).Width(20).OnChange([this] { MonthChosen(); }).As(months_),
        "Data sprawozdawcza:",
        Label{[this] { return FormatDate(reportingDate_); }}.Bold(),
        "Data  oceny:",
        Date{"data_oceny"},
        actObliczStatystyki,
    };
}

Element TfKol_UzupelnijStatystykiZbiorczo::FilterLine()
{
    const auto reload = [this] { PostRefresh(Position::Reset); };
    // The filters are locked while changes wait, since each of them reloads the rows.
    return Row{
        "Rodzaj kolejki:",
        Combo{"rodzaj", queue_dict::kKinds}.AllowEmpty().Width(26).OnChange(reload),
        "Centralny kod komórki:",
        Lookup{"komorka", queue_dict::kCells}.Params(WorkYearText()).OnChange(reload),
        "Warunki:",
        Choice{"tylko_nowe", {{"Wszystkie", "0"}, {"Tylko nowe do uzupełnienia", "1"}}}.Width(28).OnChange(reload),
    }
        .EnabledWhen([this] { return !IsModified(); });
}

void TfKol_UzupelnijStatystykiZbiorczo::OpenMonth()
{
    // All four parameters are set before the opening, so the rows match the filters as they stand
    // now.
    dsetMain.SetParam("month", reportingDate_)
        .SetParam("kind", Input("rodzaj"))
        .SetParam("cell", Input("komorka"))
        .SetParam("only_new", Input("tylko_nowe").AsBool());
    datamgrMain.DoOpenData();
    // With no queue listed there is no row to edit, and automatic editing must not start one.
    dsetMain.SetReadOnly(!HasRow());
}

void TfKol_UzupelnijStatystykiZbiorczo::MonthChosen()
{
    // Read first, because the next line puts the old month back into the box.
    const QDate chosen = months_->Value().AsDate();
    // The old month is shown while the edits are cancelled. If cancelling ends in an exception,
    // the box, reportingDate_ and the rows still belong to the same month.
    months_->ShowValue(FormatDate(reportingDate_));
    ActCancel.Execute();
    reportingDate_ = chosen;
    months_->ShowValue(FormatDate(reportingDate_));
    RefreshData(Position::Reset);
}

void TfKol_UzupelnijStatystykiZbiorczo::ActRefreshExecute()
{
    // Pending changes are dealt with before the reload, which reads the rows from the database
    // again.
    SaveChangesQuery();
    RefreshData();
}

void TfKol_UzupelnijStatystykiZbiorczo::Compute()
{
    // Text still in an open editor goes to its row first, so that it cannot replace a computed
    // number afterwards.
    FlushFocusedEditor(this);
    const ScopedProgress progress("Obliczanie statystyk...");
    // The ids are gathered first so that one call computes the statistics of all listed queues.
    std::vector<int> queues;
    for (const DataRow row : dsetMain)
        queues.push_back(row["id_kolejki"].AsInt());
    const std::map<int, QueueStatistics> statistics = ComputeStatistics(queues, reportingDate_);
    // Walk makes each row current so that it can be written. `at` throws for an id without a
    // result, so ComputeStatistics has to return one for each queue. Nothing is saved here; the
    // rows wait for the accept.
    for (Dataset& row : Walk(dsetMain)) {
        row.Set(StatisticsColumns(statistics.at(row["id_kolejki"].AsInt())));
        row["dt_oceny"] = reportingDate_;
        // An empty date above the grid leaves each row's own evaluation date alone.
        if (!Input("data_oceny").IsNull())
            row["dt_dok_oceny"] = Input("data_oceny");
    }
}

void TfKol_UzupelnijStatystykiZbiorczo::Validate()
{
    // Posts the row being edited, so that the loop checks what was just typed.
    dsetMain.PostIfEditing();
    // Looks at each listed row, changed or not.
    for (const DataRow row : dsetMain) {
        if (const auto fault = FindStatisticsFault(row, reportingDate_)) {
            // The cursor moves to the faulty row before the refusal, because Field() means the
            // column of the current row.
            dsetMain.GotoBookmark(row.GetBookmark());
            Refuse(true, Field(fault->column), fault->message);
        }
    }
}
