/*
 * Prints the working windows of one week as a grid, with a column for each day from Monday to
 * Saturday. Build reads the windows, groups them by the counterpart of the schedule's owner, and
 * LinesOfGroup packs each group into as few table lines as its busiest day needs. The constructor
 * has already moved the given day back to its Monday, from which the query and the head are dated.
 */
#include "scheduling/prints/weekly_schedule.h"

#include "data/db.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "scheduling/prints/schedule_owner.h"

using namespace report;

namespace {

// Must equal the number of day names in Build. It also bounds the query, which keeps Sunday, day
// 7, from indexing past the arrays in LinesOfGroup.
constexpr int kDayColumns = 6;

// A window that starts in a block of the staff member is left out.
constexpr auto kWindows = R"sql(
    SELECT dt_start, dt_stop, idk_zas_miejsca, idk_zas FROM ter_wpis_grafik g
     WHERE pow_niedost IS NULL AND dt_start >= :from AND dt_start < :to
       AND (:staff IS NULL OR idk_zas = :staff) AND (:place IS NULL OR idk_zas_miejsca = :place)
       AND EXISTS (SELECT FROM ter_grwp_rwyd c
                    WHERE c.id_wpisu_grafiku = g.id_wpisu_grafiku AND (:cell IS NULL OR c.id_r_wyd = :cell))
       AND NOT EXISTS (SELECT FROM ter_wpis_grafik x
                        WHERE x.idk_zas = :staff AND x.pow_niedost IS NOT NULL
                          AND schedule_covers(x.dt_start, x.dt_stop, g.dt_start))
     ORDER BY idk_zas_miejsca, dt_start)sql";

/// Each window takes the first line that is still empty on its day. The key stands in the first line only.
std::vector<Variant::List> LinesOfGroup(const Variant& key, const std::vector<db::Row>& windows)
{
    // Cell 0 of a line is for the key and cells 1 to 6 are the days, matching dayOfWeek(). Monday
    // 8-10, Monday 12-14 and Tuesday 9-11 give two lines: the first holds 8-10 and 9-11, the
    // second only 12-14.
    std::vector<Variant::List> lines;
    size_t linesUsed[kDayColumns + 1] = {};
    for (const db::Row& window : windows) {
        const int day = window["dt_start"].AsDate().dayOfWeek();
        const size_t line = linesUsed[day]++;
        // No day has used more lines than exist, so `line` is at most the size and adding one line
        // is enough. The new line has seven empty cells.
        if (line == lines.size())
            lines.emplace_back(kDayColumns + 1);
        lines[line][day] = FormatTime(window["dt_start"].AsTime()) + " - " + FormatTime(window["dt_stop"].AsTime());
    }
    // The group must have at least one window, or there would be no first line to write to.
    lines.front().front() = key;
    return lines;
}

} // namespace

// A Wednesday, day 3, goes back two days; a Sunday, day 7, goes back six, to the Monday before it.
TrTerm_RapRezerwacje_T103::TrTerm_RapRezerwacje_T103(ScheduleScope scope, QDate day)
    : TqrRapBase("Tygodniowy harmonogram T103"), scope_(std::move(scope)), monday_(day.addDays(1 - day.dayOfWeek()))
{
}

void TrTerm_RapRezerwacje_T103::Build(Document& page)
{
    const ScheduleOwner owner(scope_);
    page.Band(12)
        .Labelled({0, 1, 170}, owner.label, owner.Text())
        .Text({page.Width() - 15, 1}, "T103", kBold | kRight)
        .Labelled({0, 5.5, 34}, "Okres od:", monday_)
        .Labelled({34, 5.5, 30}, "do:", monday_.addDays(6))
        .Text({70, 5.5}, scope_.visitType.isEmpty() ? QString() : scope_.visitType + " - " + CellNameOf(scope_));

    std::vector<Column> columns{Column(owner.counterpartTitle, 32)};
    for (const char* day : {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"})
        columns.push_back(Column(day).Centre());
    Table table(page, columns, {.rowHeight = 5.5});

    // `to` is exclusive, so Monday plus six days ends the selection with Saturday.
    const db::Result windows = db::Rows(kWindows, db::Params{{"from", monday_},
                                                             {"to", monday_.addDays(kDayColumns)},
                                                             {"staff", scope_.resource},
                                                             {"place", scope_.place},
                                                             {"cell", scope_.visitType}});
    // The same function forms the groups and supplies the text of the first column, so the two
    // cannot differ.
    const auto keyOf = [&](const db::Row& window) { return window[owner.counterpartField]; };
    for (const auto& group : Groups(windows, keyOf)) {
        for (const Variant::List& line : LinesOfGroup(keyOf(group.front()), group))
            table.Row(line);
    }
}
