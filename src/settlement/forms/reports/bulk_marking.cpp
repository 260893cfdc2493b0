/*
 * Lists the plan positions of one contract month with limits and realisation, and runs two actions
 * over them: marking the whole month and computing the realisation. Opening the data fills
 * figures_ and empties realised_ and computed_; either run then fills realised_, but only
 * ComputeRealisation fills computed_, which the percentages require. The figure cells are not
 * dataset fields: they are looked up by kod_pozycji, so a run has to redraw the grid. Both runs
 * share running_, which governs the stop action and the details call, and abort_, which the stop
 * action raises.
 */
#include "settlement/forms/reports/bulk_marking.h"

#include "core/activities/activity_data.h"
#include "core/activities/callable.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/check_box.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

#include <QScopeGuard>

using namespace ui;
using report_marking::Realised;

namespace {

// The tagged numbers must agree with the Tag values given to the actions in Build: 1 marks, 2
// computes, 3 stops.
constexpr int kMark = call::Tagged(1);
constexpr int kCompute = call::Tagged(2);
constexpr int kStop = call::Tagged(3);
constexpr int kDetails = 1563;

/// The columns of a group: in the month, up to it, in the period; the quantities, then the values.
Decimal FigureOf(const Realised& figures, int column)
{
    // The order is that of the column numbers used in Build, so 4 yields cumulativeValue. The
    // index is not checked; callers pass 0 to 5.
    const Decimal* columns[] = {&figures.monthQty,   &figures.cumulativeQty,   &figures.periodQty,
                                &figures.monthValue, &figures.cumulativeValue, &figures.periodValue};
    return *columns[column];
}

/// The additional entitlements that the list beside "Wg uprawnień" names, in its order.
ListItems Entitlements()
{
    // The star entry comes first; the others follow the order of the code array, through
    // array_position. A code absent from the dictionary gives no entry.
    ListItems items{{"Wszystkie uprawnienia dodatkowe", "*"}};
    for (const auto& row : db::Rows(R"sql(
            SELECT kod, nazwa FROM wart_kodowa
             WHERE slownik = 'SL_PODST_UBEZP' AND kod = ANY (CAST(:0 AS text[]))
             ORDER BY array_position(CAST(:0 AS text[]), CAST(kod AS text)))sql",
                                    QStringList{"UM", "AL", "NA", "PS", "CU", "ZA", "RP", "I"}))
        items.push_back({row["nazwa"].AsString(), row["kod"].AsString()});
    return items;
}

QString Rounded(const Decimal& value)
{
    return FormatNumber(value, ",0.###");
}

/// Which plan positions the run has marked and saved, which one failed, and what a run again does.
QString FailureText(const report_marking::Outcome& outcome, int plans)
{
    QStringList done;
    for (const report_marking::PlanOutcome& plan : outcome.plans)
        done << plan.position;
    // Dereferenced without a test, so a failure must be present, as it is when MarkAll calls.
    const report_marking::PartFailure& failure = *outcome.failure;
    QStringList lines;
    lines << (done.isEmpty() ? QString("Nie oznaczono żadnej pozycji planu.")
                             : "Oznaczono i zapisano pozycje planu: " + done.join(", ") + ".");
    lines << (failure.unconfirmed ? Format("Nie wiadomo, czy zapisano oznaczenie pozycji planu %s:", failure.position)
                                  : Format("Oznaczenie pozycji planu %s nie zostało zapisane:", failure.position))
          << failure.text;
    // The plans done plus the failed one are set against the whole list. With 5 plans, 2 done and
    // the third failed, 2 + 1 < 5 adds the line; with 4 done and the fifth failed, nothing is left
    // to mention.
    if (static_cast<int>(done.size()) + 1 < plans)
        lines << "Dalszych pozycji planu nie oznaczano.";
    lines << "Ponowne oznaczenie zbiorcze wylicza miesiąc od nowa: oznaczenia już zapisane nie zostaną policzone "
             "podwójnie.";
    return lines.join('\n');
}

} // namespace

void TfROZLZbiorczeOznaczaniePozycji::Build()
{
    SetCaption("Zbiorcze oznaczanie pozycji");
    // lp is numbered in the order of the final sort, so it runs 1, 2, 3 down the list. kod_pozycji
    // is not shown but keys every figure cell. The inner join leaves out a position whose product
    // is not in the dictionary for the contract year.
    Query(R"sql(
        SELECT row_number() OVER (ORDER BY p.kod_pozycji) AS lp, p.kod_pozycji, p.kod_prod, p.wyroznik, s.nazwa, p.schemat_rozl
          FROM ps_plan_umow p
          JOIN ps_sl_prod_kontr s ON s.rok = p.umowa_rok AND s.kod_prod = p.kod_prod
         WHERE p.umowa_rok = :rok AND p.umowa_nr = :umowa AND p.miesiac = :miesiac
         ORDER BY p.kod_pozycji)sql")
        .Link("rok", Key{0})
        .Link("umowa", Key{1})
        .Link("miesiac", Key{2});
    // The order of these names sets the key numbers: status_potw is key 3, which IsOpenReport
    // tests. A name inserted earlier would shift those after it.
    FollowsSelection({"DANE_PS_SPRAWOZDANIA/umowa_rok", "DANE_PS_SPRAWOZDANIA/umowa_nr", "DANE_PS_SPRAWOZDANIA/miesiac",
                      "DANE_PS_SPRAWOZDANIA/status_potw", "DANE_PS_SPRAWOZDANIA/nr_korekty"});

    auto figure = [this](const QString& field, int width, const QString& title, bool limit, int column) {
        return GridColumn{field, width, title}.Right().Text(
            [this, limit, column](const DataRow& row) { return Figure(row["kod_pozycji"].AsString(), limit, column); });
    };
    auto percent = [this](const QString& field, const QString& title, int column) {
        return GridColumn{field, 10, title}.Right().Text(
            [this, column](const DataRow& row) { return Percent(row["kod_pozycji"].AsString(), column); });
    };
    auto box = [](const char* caption, TtvCheckBox*& member) { return Check{caption}.As(member); };
    SetContent(Column{
        Group{"Oznaczaj",
              Row{Column{box("Ratujące życie", boxes_.lifeSaving), box("Nagłe (tryb przyjęcia)", boxes_.emergency),
                         box("UE (koordynacja)", boxes_.eu).EnabledWhen([this] {
                             // A ticked ordinary box disables eu and decision. The null test
                             // covers the time before that box, which stands in a later column, is
                             // bound.
                             return !boxes_.ordinary || !boxes_.ordinary->isChecked();
                         }),
                         box("Decyzja wójta / burmistrza", boxes_.decision).EnabledWhen([this] {
                             return !boxes_.ordinary || !boxes_.ordinary->isChecked();
                         })},
                  Column{box("Korygujące", boxes_.correcting), box("OC", boxes_.liability),
                         box("Inny odział NFZ", boxes_.otherBranch), box("Błędne", boxes_.wrong)},
                  Column{box("Bez Decyzji, UE i OC", boxes_.ordinary), box("Wg uprawnień", boxes_.entitlement),
                         Choice{{}, Entitlements()}.Initial("*").Width(30).EnabledWhen(
                             [this] { return boxes_.entitlement && boxes_.entitlement->isChecked(); }),
                         box("Bez nadwykonań", noOverrun_)},
                  Column{box("Do limitu narastająco", upToLimit_).EnabledWhen([] { return false; }),
                         box("Wszystkie", all_).EnabledWhen([] { return false; })},
                  Spacer{}}},
        Grid{
            {"lp", 5, "Lp."},
            {"kod_prod", 18, "Kod produktu"},
            {"wyroznik", 8, "Wyróżnik"},
            {"nazwa", 30, "Nazwa produktu"},
            figure("LimitIloscMies", 12, "Limit ilościowo~Miesięcznie", true, 0),
            figure("LimitIloscNar", 12, "Limit ilościowo~Narastająco", true, 1),
            figure("LimitIloscRok", 12, "Limit ilościowo~W okres.~obowiązyw.", true, 2),
            figure("LimitWartoscMies", 12, "Limit wartościowo~Miesięcznie", true, 3),
            figure("LimitWartoscNar", 12, "Limit wartościowo~Narastająco", true, 4),
            figure("LimitWartoscRok", 12, "Limit wartościowo~W okres.~obowiązyw.", true, 5),
            figure("RealIloscMies", 12, "Realizacja ilościowo~Miesięcznie", false, 0),
            figure("RealIloscNar", 12, "Realizacja ilościowo~Narastająco", false, 1),
            figure("RealIloscRok", 12, "Realizacja ilościowo~W okres.~obowiązyw.", false, 2),
            figure("RealWartoscMies", 12, "Realizacja wartościowo~Miesięcznie", false, 3),
            figure("RealWartoscNar", 12, "Realizacja wartościowo~Narastająco", false, 4),
            figure("RealWartoscRok", 12, "Realizacja wartościowo~W okres.~obowiązyw.", false, 5),
            percent("ProcRealMies", "Wykorzystanie procentowo~Miesięcznie", 3),
            percent("ProcRealNar", "Wykorzystanie procentowo~Narastająco", 4),
            percent("ProcRealRok", "Wykorzystanie procentowo~W okres.~obowiązyw.", 5),
        }
            .As(grid_)
            .WhenEmpty("Brak pozycji planu w miesiącu sprawozdania.")
            .OnActivate([this] {
                if (HasRow() && Flow().CanStart(kDetails))
                    Flow().RunCallable(kDetails, this);
            }),
    });
    upToLimit_->setChecked(true);
    AddAction("Oznacz zbiorczo", [this] { MarkAll(); }).Tag(1).EnabledWhen([this] { return IsOpenReport(); });
    AddAction("Wylicz realizacje", [this] { ComputeRealisation(); }).Tag(2);
    // The action only raises a flag: marking learns of it from the result of Progress, the
    // computation from its own test after each row.
    AddAction("Przerwij", [this] { abort_ = true; }).Tag(3).EnabledWhen([this] { return running_; });
    ApplyFilter();
}

void TfROZLZbiorczeOznaczaniePozycji::datamgrMainOpenData()
{
    // Figures of the report shown before must go, or a position with the same code would display
    // them under the new one. realised_ then stays empty until a run, although ReadFigures returns
    // a realisation too.
    figures_.clear();
    realised_.clear();
    computed_.clear();
    if (!GetKeyValue(1).IsBlank())
        for (report_marking::PlanFigures& plan :
             report_marking::ReadFigures(GetKeyValue(0).AsInt(), GetKeyValue(1).AsString(), GetKeyValue(2).AsInt()))
            figures_.insert(plan.position, std::move(plan));
    TfABFDSetsBrw::datamgrMainOpenData();
}

QString TfROZLZbiorczeOznaczaniePozycji::Figure(const QString& position, bool limit, int column) const
{
    if (limit) {
        const auto found = figures_.find(position);
        return found == figures_.end() ? QString() : Rounded(FigureOf(found->limit, column));
    }
    // A position without figures gives an empty cell, not a zero, so a row not yet computed
    // differs from one with nothing realised.
    const auto found = realised_.find(position);
    return found == realised_.end() ? QString() : Rounded(FigureOf(*found, column));
}

QString TfROZLZbiorczeOznaczaniePozycji::Percent(const QString& position, int column) const
{
    const auto limit = figures_.find(position);
    const auto realised = realised_.find(position);
    // After marking alone a position has realised figures but is not in computed_, so its
    // percentage stays empty.
    if (!computed_.contains(position) || limit == figures_.end() || realised == realised_.end())
        return {};
    const Decimal of = FigureOf(limit->limit, column);
    // A zero limit cannot be divided by, so the cell is left empty. Otherwise 50 realised against
    // a limit of 200 gives 50 * 100 / 200 = 25.
    if (of == Decimal())
        return {};
    return FormatNumber(FigureOf(*realised, column) * Decimal(100) / of, "#0.##") + " %";
}

report_marking::Categories TfROZLZbiorczeOznaczaniePozycji::Ticked() const
{
    // With false the wrong flag is off in the result, whether or not its box is ticked.
    return boxes_.Ticked(false);
}

bool TfROZLZbiorczeOznaczaniePozycji::Progress(int done, int total)
{
    SetProgressCaption(Format("Oznaczanie pozycji planu: %d z %d", done, total));
    StepProgress();
    return !abort_;
}

void TfROZLZbiorczeOznaczaniePozycji::MarkAll()
{
    if (!HasRow() || !IsOpenReport())
        return;
    // A stop left over from an earlier run must not end this one at its first step.
    running_ = abort_ = false;
    report_marking::Outcome outcome;
    {
        // The inner block closes the progress before any warning box opens.
        ScopedProgress progress("Oznaczanie pozycji", static_cast<int>(figures_.size()) + 1);
        running_ = true;
        try {
            outcome =
                report_marking::MarkMonth(GetKeyValue(0).AsInt(), GetKeyValue(1).AsString(), GetKeyValue(2).AsInt(),
                                          Ticked(), [this](int done, int total) { return Progress(done, total); });
        } catch (...) {
            // Left true, running_ would block ComputeRealisation and the details call after a
            // failed run. The exception still goes on to the caller.
            running_ = false;
            grid_->Redraw();
            throw;
        }
        running_ = false;
    }
    // Plans saved before a failure are in the outcome too, so their rows get the new figures.
    for (const report_marking::PlanOutcome& plan : outcome.plans)
        realised_.insert(plan.position, plan.realised);
    grid_->Redraw();
    if (outcome.failure)
        TMessageBox::Warning(FailureText(outcome, static_cast<int>(figures_.size())));
    if (outcome.notStored > 0)
        TMessageBox::Warning(Format("Nie zapisano oznaczenia %d pozycji, zmienionych w międzyczasie przez innego "
                                    "użytkownika.",
                                    outcome.notStored));
}

void TfROZLZbiorczeOznaczaniePozycji::ComputeRealisation()
{
    // The compute action has no enabling condition, so a second start during a run ends here.
    if (running_)
        return;
    running_ = true;
    abort_ = false;
    // Declared before the progress and so destroyed after it, the guard clears running_ and
    // redraws on every exit, including the two throws below.
    const auto done = qScopeGuard([this] {
        running_ = false;
        grid_->Redraw();
    });
    ScopedProgress progress("Wyliczanie realizacji", dsetMain.RowCount());
    QHash<QString, report_marking::Realised> realised;
    for (const report_marking::PlanFigures& plan :
         report_marking::ReadFigures(GetKeyValue(0).AsInt(), GetKeyValue(1).AsString(), GetKeyValue(2).AsInt()))
        realised.insert(plan.position, plan.realised);
    // Row by row as the list shows them; the rows already computed keep their figures when the run ends early.
    for (int at = 0; at < dsetMain.RowCount(); ++at) {
        const QString position = dsetMain.RowAt(at)["kod_pozycji"].AsString();
        const auto found = realised.find(position);
        if (found == realised.end())
            throw Error("Nie odnaleziono sprawozdania dla kodu: " + position);
        realised_.insert(position, *found);
        computed_.insert(position);
        grid_->Redraw();
        StepProgress();
        // Tested after the row is stored: a stop during row 3 of 10 leaves three rows with fresh
        // figures.
        if (abort_)
            throw Error("Wyliczanie przerwane.");
    }
}

QString TfROZLZbiorczeOznaczaniePozycji::GetFormTitle()
{
    return Format("Zbiorcze oznaczanie pozycji: umowa %s, miesiąc %s", GetKeyValue(1).AsString(),
                  GetKeyValue(2).AsString());
}

TStructuredData TfROZLZbiorczeOznaczaniePozycji::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    selection.Put("DANE_PS_SPRAWOZDANIA_POZ/kod_pozycji", HasRow() ? Field("kod_pozycji").Value() : Variant());
    return selection;
}

bool TfROZLZbiorczeOznaczaniePozycji::IsActivityCallEnabled(int code)
{
    // Marking needs an open report and a row, as MarkAll itself checks; details wait until a run
    // has ended. The compute code has no rule here and takes the answer of the base.
    switch (code) {
    case kMark: return IsOpenReport() && HasRow();
    case kStop: return running_;
    case kDetails: return !running_ && HasRow();
    case kCompute:
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}
