/*
 * Lists the patient's distinct disease codes in a multi-select grid and draws the dated history of
 * the chosen ones on a timeline. Both queries hang on the patient key; the history is read whole
 * and filtered in memory, so choosing other codes needs no new read. A change of selection or of
 * the current row posts a rebuild, while opening the data rebuilds straight after the read. The
 * list of chosen codes is the shared state: it decides which rows are drawn, in which colour, and
 * what the caption says.
 */
#include "office/forms/medical_data/diagnoses_tab.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

/// Light green, salmon, pale goldenrod, cadet blue, burlywood, hot pink, royal blue, gold, silver, dark orchid, lawn
/// green, sienna.
const QColor kCodeColours[] = {
    {0x90, 0xEE, 0x90}, {0xFA, 0x80, 0x72}, {0xEE, 0xE8, 0xAA}, {0x5F, 0x9E, 0xA0},
    {0xDE, 0xB8, 0x87}, {0xFF, 0x69, 0xB4}, {0x41, 0x69, 0xE1}, {0xFF, 0xD7, 0x00},
    {0xC0, 0xC0, 0xC0}, {0x99, 0x32, 0xCC}, {0x7C, 0xFC, 0x00}, {0xA0, 0x52, 0x2D},
};

/// The patient's visits come first, so that only their diagnoses are read.
constexpr auto kCodes = R"sql(
    SELECT d.klasyf_ch, d.kod_ch, k.nazwa
      FROM (SELECT r.klasyf_ch, r.kod_ch
              FROM opieka o JOIN chor_rozp r ON r.id_opi = o.id_opi
             WHERE o.id_pac = :idpac AND o.czy_aktualna AND r.id_elecz = 'ROKON'
            UNION
            SELECT klasyf_ch, kod_ch FROM chor_przewl WHERE id_pac = :idpac) d
      LEFT JOIN kod_choroby k ON k.klasyf_ch = d.klasyf_ch AND k.kod_ch = d.kod_ch
     ORDER BY d.kod_ch, d.klasyf_ch)sql";

/// czy_glowne_lub_wyleczone: a main diagnosis of a visit, or a chronic disease that has ended.
constexpr auto kHistory = R"sql(
    SELECT r.kod_ch, false AS czy_przewlekle, CAST(o.dt_od AS date) AS data_od, CAST(o.dt_od AS date) AS data_do,
           r.znacz_chor = 'ZAS' AS czy_glowne_lub_wyleczone
      FROM opieka o JOIN chor_rozp r ON r.id_opi = o.id_opi
     WHERE o.id_pac = :idpac AND o.czy_aktualna AND r.id_elecz = 'ROKON'
    UNION ALL
    SELECT kod_ch, true, data_od, coalesce(data_do, current_date), data_do IS NOT NULL
      FROM chor_przewl WHERE id_pac = :idpac
     ORDER BY 3)sql";

} // namespace

QColor TfDaneMedRozpoznania::CodeColour(int place)
{
    // The modulo repeats the colours from the thirteenth chosen code on: place 12 gets the light
    // green of place 0 again.
    return kCodeColours[place % std::size(kCodeColours)];
}

TtvTimeline::Range TfDaneMedRozpoznania::RangeOf(QDate first, QDate last)
{
    TtvTimeline::Range range{.first = first, .last = last};
    // RebuildTimeline passes two firsts of January, the second one after the last year shown, so
    // the difference is the number of whole years: 2021-01-01 to 2024-01-01 gives 3.
    const int span = last.year() - first.year();
    struct Step {
        int upTo;
        int divisions;
        int subdivisions;
        const char* format;
    };
    // The rows must stay in ascending order of their limit, because the first that fits wins: a
    // span of 3 passes over the row up to 2 and takes 12 divisions with 2 subdivisions. A null
    // format keeps the one that the range has by default.
    static const Step kSteps[] = {{2, 12, 1, "mmm"}, {4, 12, 2, "mmm"},  {7, 12, 3, "mmm"}, {9, 12, 4, "mmm"},
                                  {12, 12, 6, "mmm"}, {15, 12, 6, " "}, {19, 12, 0, nullptr}};
    for (const Step& step : kSteps)
        if (span >= 1 && span <= step.upTo) {
            range.divisions = step.divisions;
            range.subdivisions = step.subdivisions;
            if (step.format)
                range.subdivisionFormat = step.format;
            return range;
        }
    // Reached by spans above 19 years, and by a span below 1, which the loop does not match.
    range.divisions = 24;
    range.subdivisions = 12;
    range.subdivisionFormat = " ";
    return range;
}

void TfDaneMedRozpoznania::Build()
{
    SetCaption("Rozpoznania");
    Query(kCodes).Link("idpac", Key{0});
    Query(history_, kHistory).Link("idpac", Key{0});
    dsMain.autoEdit = false;

    const Element grid = Grid{{"kod_ch", 10, "Kod"}, {"nazwa", 60, "Nazwa"}}
                             .MultiSelect()
                             .WhenEmpty("Pacjent nie ma rozpoznań.")
                             .OnSelect([this](const DataRow& row, bool selected) {
                                 Select(row["kod_ch"].AsString(), selected);
                                 PostRebuild();
                             })
                             .As(grid_)
                             .Stretch();
    const Element legend = Row{Label("● = rozpoznanie główne"), Label("◆ = rozpoznanie dodatkowe"),
                               Label("▬ = choroba przewlekła"), Spacer()};
    SetContent(Split{grid, Column{Label(LiveText([this] { return EscapeMarkup(HistoryCaption()); })).Bold(),
                                  Custom<TtvTimeline>().As(timeline_), legend}}
                   .Vertical());
    // The default opening has to run first, since the rebuild reads the current row and the
    // history rows.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        RebuildTimeline();
    };
}

void TfDaneMedRozpoznania::dsMainDataChange(::Field* field)
{
    TfDaneMedBase::dsMainDataChange(field);
    // Without selected rows the timeline follows the current row, so a change that is not of a
    // single field draws it again. With a selection, moving through the list leaves the timeline
    // alone.
    if (!field && grid_ && grid_->SelectedRows().empty())
        PostRebuild();
}

void TfDaneMedRozpoznania::Select(const QString& code, bool selected)
{
    if (!selected)
        selected_.removeAll(code);
    else if (!selected_.contains(code)) {
        // Sorting makes the colour depend on the code's place in the order, not on the order of
        // clicks. Adding E11 to a lone J45 therefore moves J45 from place 0 to 1, and it turns
        // from light green to salmon.
        selected_.append(code);
        selected_.sort();
    }
}

void TfDaneMedRozpoznania::PostRebuild()
{
    Post(&selected_, [this] { RebuildTimeline(); });
}

QString TfDaneMedRozpoznania::HistoryCaption() const
{
    if (selected_.isEmpty())
        return "Historia rozpoznania";
    if (selected_.size() == 1)
        return "Historia rozpoznania " + selected_.first();
    return "Historia rozpoznań " + selected_.join(", ");
}

void TfDaneMedRozpoznania::RebuildTimeline()
{
    ++rebuilds_;
    // With nothing selected in the grid, the earlier codes are dropped and the current row's code
    // stands in for a selection. On an empty list no code is left, and the timeline comes out
    // blank.
    if (grid_ && grid_->SelectedRows().empty()) {
        selected_.clear();
        if (HasRow())
            selected_.append(Field("kod_ch").AsString());
    }
    // Start values outside the expected dates, so that the first matching row replaces both.
    QDate earliest(9999, 12, 31);
    QDate latest(100, 1, 1);
    std::vector<DataRow> rows;
    if (history_.Active())
        for (const DataRow& row : history_)
            if (selected_.contains(row["kod_ch"].AsString())) {
                earliest = std::min(earliest, row["data_od"].AsDate());
                latest = std::max(latest, row["data_do"].AsDate());
                rows.push_back(row);
            }
    // With no rows the timeline still needs a range of at least one year: the current one.
    if (rows.empty()) {
        earliest = QDate(Today().year(), 1, 1);
        latest = earliest.addYears(1);
    } else {
        // Widened to whole years, as RangeOf expects: rows from 2021-03-10 to 2023-06-02 give
        // 2021-01-01 to 2024-01-01.
        earliest = QDate(earliest.year(), 1, 1);
        latest = QDate(latest.year() + 1, 1, 1);
    }
    // Checked only here, so that the chosen codes, which the caption reads, are brought up to date
    // even without a timeline.
    if (!timeline_)
        return;
    timeline_->Clear();
    timeline_->SetRange(RangeOf(earliest, latest));
    const bool several = selected_.size() > 1;
    for (const DataRow& row : rows) {
        const QString code = row["kod_ch"].AsString();
        // The code is always found, because the rows were filtered by this same list.
        const QColor colour = CodeColour(int(selected_.indexOf(code)));
        const QString prefix = several ? code + " | " : QString();
        const bool chronic = row["czy_przewlekle"].AsBool();
        const bool flag = row["czy_glowne_lub_wyleczone"].AsBool();
        const QDate from = row["data_od"].AsDate();
        const QDate to = row["data_do"].AsDate();
        // The flag means a main diagnosis only on visit rows, so the chronic case must be tested
        // first.
        const TtvTimeline::Shape shape = chronic ? TtvTimeline::Shape::None
                                         : flag  ? TtvTimeline::Shape::Circle
                                                 : TtvTimeline::Shape::Diamond;
        timeline_->AddIndicator({from, shape, colour, prefix + FormatDate(from)});
        if (chronic) {
            // For a disease that still lasts, the query puts today in data_do. The bar runs up to
            // it, but the date gets no label, as it is not an end.
            if (flag)
                timeline_->AddIndicator({to, TtvTimeline::Shape::None, colour, prefix + FormatDate(to)});
            timeline_->AddSection({from, to, colour});
        }
    }
}
