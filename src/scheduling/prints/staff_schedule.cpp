/*
 * Prints two reports on one staff member's schedule over a period. T100 lists the schedule entries
 * straight from one query, each with its count of bookings. T101 loads windows and bookings
 * separately, merges them in AddEntryRows into one sequence of lines, and only then fills the
 * table. Both share PrintHead and keep the end as an exclusive date, which is why they pass the
 * day before it to the head.
 */
#include "scheduling/prints/staff_schedule.h"

#include "core/text/tokens.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/report/table.h"
#include "platform/values/format.h"

#include <algorithm>
#include <deque>

using namespace report;

namespace {

constexpr auto kStaff = "QOLT&ZASOB^OSO";
constexpr auto kVisitTypes = "QOLT&TER_R_WYDARZ";

/// The head of both: who, which visit type, and the period.
void PrintHead(Document& page, const QString& mark, const QString& staff, const QString& visitType, QDate from,
               QDate to)
{
    // The band is higher when there is a visit type to show: that line then stands at 5.5 and the
    // period moves from 5.5 down to 10.
    Band& head = page.Band(visitType.isEmpty() ? 12 : 16)
                     .Labelled({0, 1, 120}, "Osoba:", Slu().GetItemName(kStaff, staff))
                     .Text({page.Width() - 15, 1}, mark, kBold | kRight);
    double line = 5.5;
    if (!visitType.isEmpty()) {
        head.Labelled({0, line, 120}, "Komórka:", Slu().GetItemName(kVisitTypes, visitType));
        line += 4.5;
    }
    head.Labelled({0, line, 40}, "Okres od:", from).Labelled({42, line, 40}, "do:", to);
}

QString DayAbbreviation(QDate day)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the minus one. The date must be
    // valid, as an invalid one gives 0.
    static const QStringList names{"PN", "WT", "ŚR", "CZ", "PT", "SO", "ND"};
    return names[day.dayOfWeek() - 1];
}

} // namespace

TfTerm_RapHarmonogram_T100::TfTerm_RapHarmonogram_T100(QString visitType, QString staff, QDate from, QDate end)
    : TqrRapBase("Harmonogram pracy personelu"), visitType_(std::move(visitType)), staff_(std::move(staff)),
      from_(from), end_(end)
{
}

// An entry with pow_niedost set is a block, any other a working window. An entry that starts
// within another block is left out; comparing the ids keeps a block from being ruled out by
// itself. The count takes bookings with status 'P', whatever their visit type.
void TfTerm_RapHarmonogram_T100::Build(Document& page)
{
    PrintHead(page, "T100", staff_, visitType_, from_, end_.addDays(-1));
    Table table(page, {Column("Data", 34), Column("Dzień", 12).Centre(), Column("Godz. od", 16).Centre(),
                       Column("Godz. do", 16).Centre(), Column("Miejsce"), Column("Limit", 14).Right(),
                       Column("Zajęte", 14).Right(), Column("Średni czas wizyty", 22).Right()});
    // A booking that ends exactly at the end of its window is taken, as the booking routines count it.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT g.dt_start, g.dt_stop, g.r_szablonu_dnia, g.idk_zas_miejsca, g.pow_niedost, g.maks_il_wydarzen,
                    g.sredni_czas_wyd,
                    (SELECT count(*) FROM ter_wydarzenie w
                      WHERE w.idk_zas = g.idk_zas AND w.status = 'P' AND w.dt_pocz >= g.dt_start
                        AND w.dt_pocz <= g.dt_stop AND w.dt_konc <= g.dt_stop) AS zajete
               FROM ter_wpis_grafik g
               LEFT JOIN ter_grwp_rwyd r ON r.id_wpisu_grafiku = g.id_wpisu_grafiku AND r.encja_r_wyd = 'R_WYD'
              WHERE g.idk_zas = :0 AND (:1 IS NULL OR r.id_r_wyd = :1)
                AND (g.dt_start >= :2 AND g.dt_start < :3 OR g.dt_stop > :2 AND g.dt_stop < :3)
                AND NOT EXISTS (SELECT 1 FROM ter_wpis_grafik b
                                 WHERE b.idk_zas = g.idk_zas AND b.pow_niedost IS NOT NULL
                                   AND b.id_wpisu_grafiku <> g.id_wpisu_grafiku
                                   AND schedule_covers(b.dt_start, b.dt_stop, g.dt_start))
              ORDER BY g.dt_start)sql",
                                       staff_, visitType_, from_, end_)) {
        const bool block = row["pow_niedost"].HasValue();
        const QDateTime start = row["dt_start"].AsDateTime();
        const QDateTime stop = row["dt_stop"].AsDateTime();
        const int taken = row["zajete"].AsInt();
        // A block shows its range of dates in the first column and its pow_niedost in the column
        // of the place, with the day template and the hours left empty. For a window, a count of
        // zero is printed as an empty cell.
        table.Row({block ? Format("%s - %s", start.date(), stop.date()) : FormatDate(start.date()),
                   block ? QString() : row["r_szablonu_dnia"].AsString(),
                   block ? QString() : FormatTime(start.time()), block ? QString() : FormatTime(stop.time()),
                   block ? row["pow_niedost"] : row["idk_zas_miejsca"], row["maks_il_wydarzen"],
                   !block && taken > 0 ? Variant(taken) : Variant(), row["sredni_czas_wyd"]});
    }
}

TfTerm_RapHarmonogram_T101::TfTerm_RapHarmonogram_T101(Shown shown, QString visitType, QString staff, QDate from,
                                                       QDate end)
    : TqrRapBase("Plan wizyt"), shown_(shown), visitType_(std::move(visitType)), staff_(std::move(staff)),
      from_(from), end_(end)
{
}

// Walks the windows once while taking bookings from the front of a queue. Both lists must come
// sorted by start, since only the front of the queue is compared with a window.
std::vector<TfTerm_RapHarmonogram_T101::Line> TfTerm_RapHarmonogram_T101::AddEntryRows(
    const std::vector<TRezerwacja>& windows, std::vector<TRezerwacja> bookings, bool withBookings, bool withTimes)
{
    std::vector<Line> lines;
    // A booking leaves the queue as soon as it is printed, so it cannot come up again in a later
    // window that overlaps this one.
    std::deque<TRezerwacja> waiting(bookings.begin(), bookings.end());
    const auto print = [&](const TRezerwacja& booking) {
        lines.push_back({booking.start, booking.end, booking.place, booking.patient});
    };
    for (const TRezerwacja& window : windows) {
        // Without bookings there is nothing to split, so the window is one line, whether or not
        // times are shown.
        if (!withBookings) {
            lines.push_back({window.start, window.end, window.place, {}});
            continue;
        }
        QDateTime covered;
        // Bookings that start before this window and are still waiting come first, to keep the
        // order of time. One may reach into the window: for 9:30-10:15 and a window from 10:00,
        // free time is counted from 10:15.
        while (!waiting.empty() && waiting.front().start < window.start) {
            print(waiting.front());
            covered = std::max(covered, waiting.front().end);
            waiting.pop_front();
        }
        // Also gives `covered` its first real value when no booking came before the window.
        covered = std::max(covered, window.start);
        // In a window 8:00-12:00 with bookings 8:30-9:00 and 9:00-10:00 the lines are free
        // 8:00-8:30, the two bookings and free 10:00-12:00. A booking that starts exactly at the
        // window's end is left for the next window or for the remainder.
        while (!waiting.empty() && waiting.front().start < window.end) {
            // The comparison is strict, so bookings that touch or overlap get no empty line
            // between them.
            if (waiting.front().start > covered && withTimes)
                lines.push_back({covered, waiting.front().start, window.place, {}});
            print(waiting.front());
            // The maximum matters when a short booking lies inside a longer one: after 8:00-9:00,
            // a booking 8:30-8:45 must not move the mark back to 8:45.
            covered = std::max(covered, waiting.front().end);
            waiting.pop_front();
        }
        if (window.end > covered && withTimes)
            lines.push_back({covered, window.end, window.place, {}});
    }
    // Bookings that start at or after the end of the last window, or all of them when there are no
    // windows, still have to be printed.
    if (withBookings)
        for (const TRezerwacja& booking : waiting)
            print(booking);
    return lines;
}

void TfTerm_RapHarmonogram_T101::Build(Document& page)
{
    PrintHead(page, "T101", staff_, visitType_, from_, end_.addDays(-1));
    // Either choice is enough to load the bookings; with neither, the plan consists of the bare
    // windows.
    const bool withPatients = shown_.names || shown_.details;

    // The visit type is matched without a way round for an empty one, unlike in T100, so this
    // report needs it; the dialog requires it for the plan. The order by start is what
    // AddEntryRows expects.
    std::vector<TRezerwacja> windows;
    for (const db::Row& row : db::Rows(R"sql(
             SELECT g.dt_start, g.dt_stop, g.idk_zas_miejsca
               FROM ter_wpis_grafik g JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku)
              WHERE g.idk_zas = :0 AND r.id_r_wyd = :1 AND r.encja_r_wyd = 'R_WYD' AND g.pow_niedost IS NULL
                AND g.dt_start >= :2 AND g.dt_start < :3
                AND NOT EXISTS (SELECT 1 FROM ter_wpis_grafik b
                                 WHERE b.idk_zas = g.idk_zas AND b.pow_niedost IS NOT NULL
                                   AND schedule_covers(b.dt_start, b.dt_stop, g.dt_start))
              ORDER BY g.dt_start)sql",
                                       staff_, visitType_, from_, end_))
        windows.push_back({row["dt_start"].AsDateTime(), row["dt_stop"].AsDateTime(), row["idk_zas_miejsca"].AsString(), {}});

    // Bookings with status 'O' are left out. They are chosen by their start alone and need not lie
    // in a window.
    std::vector<TRezerwacja> bookings;
    if (withPatients)
        for (const db::Row& row : db::Rows(R"sql(
                 SELECT w.dt_pocz, w.dt_konc, w.idk_zas_miejsca, p.pac_nii, p.pac_adres, p.pac_kontakt, p.pac_pesel,
                        w.uwagi
                   FROM ter_wydarzenie w JOIN v_ter_wydarz_pac p USING (id_wydarzenia)
                  WHERE w.idk_zas = :0 AND w.id_r_wyd = :1 AND w.status <> 'O' AND w.dt_pocz >= :2 AND w.dt_pocz < :3
                  ORDER BY w.dt_pocz, w.dt_konc)sql",
                                           staff_, visitType_, from_, end_)) {
            const auto part = [&](const char* field) { return row[field].AsString().trimmed(); };
            // With both names and details the text reads PESEL, name, address, telephone, and the
            // notes on a line of their own. Parts are tested after trimming, so a field holding
            // only spaces adds neither a separator nor a label.
            QString text = shown_.names ? part("pac_nii") : QString();
            if (shown_.details) {
                if (!part("pac_pesel").isEmpty())
                    text = part("pac_pesel") + ", " + text;
                if (!part("pac_adres").isEmpty())
                    text += ", " + part("pac_adres");
                if (!part("pac_kontakt").isEmpty())
                    text += ", tel.\u00A0" + Unbroken(part("pac_kontakt"));
                if (!part("uwagi").isEmpty())
                    text += "\nUwagi: " + part("uwagi");
            }
            bookings.push_back({row["dt_pocz"].AsDateTime(), row["dt_konc"].AsDateTime(),
                                row["idk_zas_miejsca"].AsString(), text});
        }

    // The rows below pass a value for each of the six columns, whether or not it is shown, so a
    // column added here needs a cell at the same position there.
    Table table(page, {Column("Data", 22), Column("Dzień", 12).Centre(), Column("Godz. od", 16).Centre().When(shown_.times),
                       Column("Godz. do", 16).Centre().When(shown_.times), Column("Miejsce", 24),
                       Column("Dane pacjenta").When(withPatients)});
    // Starts as a null date, which differs from the date of the first line, so that line gets its
    // date and day. Later lines of the same day leave both empty.
    QDate previous;
    bool shaded = false;
    for (const Line& line : AddEntryRows(windows, bookings, withPatients, shown_.times)) {
        const bool newDay = line.start.date() != previous;
        previous = line.start.date();
        Band& row = table.Row({newDay ? Variant(line.start.date()) : Variant(),
                               newDay ? DayAbbreviation(line.start.date()) : QString(), FormatTime(line.start.time()),
                               FormatTime(line.end.time()), line.place, line.patient});
        // exchange() returns the old value while flipping it: the first row stays plain, the
        // second is shaded, and so on by line, not by day.
        if (std::exchange(shaded, !shaded))
            row.Shaded(0xF5F5F5);
    }
}
