/*
 * Turns the weekly entries of active templates into dated windows and stores those that collide
 * with nothing. GenerateSchedule reads the entries in the order of the templates and loads an
 * Occupancy with what the schedule already holds. Each window is checked against it and, if
 * accepted, added at once, so that later windows see it. The insert waits until all entries are
 * done, so an exception from the callback leaves nothing written.
 */
#include "scheduling/logic/schedule_generation.h"

#include "data/db.h"
#include "platform/values/format.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/schedules.h"

#include <QHash>

#include <algorithm>

namespace {

/// Time stamps compare far faster than QDateTime, and a run makes millions of comparisons.
struct Span {
    Timestamp start;
    Timestamp stop;
};

// Deriving from Span lets the window be stored in Occupancy directly, where only its start and
// stop are kept.
struct NewWindow : Span {
    QString staff;
    QString place;
    QString payerFlag;
    int averageLength = 0;
    int capacity = 0;
};

/// Who and what is blocked or at work in the period, the windows of this run included.
class Occupancy {
public:
    Occupancy(QDate first, QDate last);

    QStringList CheckWindowCollisions(const NewWindow& window) const;
    void Add(const NewWindow& window);

private:
    using Spans = QHash<QString, std::vector<Span>>;

    template <class Test>
    static bool Any(const Spans& spans, const QString& resource, Test test)
    {
        const auto found = spans.find(resource);
        return found != spans.end() && std::any_of(found->begin(), found->end(), test);
    }

    // Keyed by resource. Blocks and windows are kept apart because each kind is tested by a
    // different rule.
    Spans staffBlocks_, staffWindows_, placeBlocks_, placeWindows_;
};

Occupancy::Occupancy(QDate first, QDate last)
{
    // Blocks may have begun at any time before the period, but windows are read only from the day
    // before it, which covers one that runs over midnight. For 10 to 16 March, that means windows
    // starting from 9 March up to 17 March 00:00.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT idk_zas, idk_zas_miejsca, dt_start, dt_stop, pow_niedost FROM ter_wpis_grafik
              WHERE dt_start <= :1 AND dt_stop >= :0 AND (pow_niedost IS NOT NULL OR dt_start >= :0::date - 1))sql",
                                       first, last.addDays(1))) {
        const Span span{row["dt_start"].AsTimestamp(), row["dt_stop"].AsTimestamp()};
        // A row with a reason of unavailability is a block, for its staff and its place alike; any
        // other row is a window.
        const bool block = row["pow_niedost"].HasValue();
        (block ? staffBlocks_ : staffWindows_)[row["idk_zas"].AsString()].push_back(span);
        (block ? placeBlocks_ : placeWindows_)[row["idk_zas_miejsca"].AsString()].push_back(span);
    }
}

QStringList Occupancy::CheckWindowCollisions(const NewWindow& window) const
{
    // For staff, a block counts only if it reaches beyond the window at both ends: for a window
    // 08:00-12:00, a block 07:00-13:00 counts and one 08:00-13:00 does not.
    const auto surrounds = [&](const Span& block) { return block.start < window.start && block.stop > window.stop; };
    // Strict comparisons let windows follow each other directly: 08:00-12:00 and 12:00-16:00 do
    // not collide.
    const auto overlaps = [&](const Span& other) { return other.start < window.stop && other.stop > window.start; };
    // For places, a block counts if it contains the window's start or stop, limits included: a
    // block 12:00-14:00 already hits a window 08:00-12:00.
    const auto holdsAnEnd = [&](const Span& block) {
        return (block.start <= window.start && window.start <= block.stop) ||
               (block.start <= window.stop && window.stop <= block.stop);
    };

    QStringList messages;
    const auto unavailable = [&](const char* message, const QString& resource) {
        messages << Format(message, window.start.Date(), window.stop.Date(), resource);
    };
    // The arguments follow the placeholders of the message, so the resource comes first here but
    // last in `unavailable`.
    const auto conflict = [&](const char* message, const QString& resource) {
        messages << Format(message, resource, window.start.Date(), FormatTime(window.start.Time()),
                           FormatTime(window.stop.Time()));
    };
    // The office resource is exempt from both staff checks and may have several windows at the
    // same time; shared places are exempt below in the same way.
    if (window.staff != kOfficeResource) {
        if (Any(staffBlocks_, window.staff, surrounds))
            unavailable("W podanym terminie [%s - %s] pesonel [%s] jest niedostępny.", window.staff);
        if (Any(staffWindows_, window.staff, overlaps))
            conflict("Konflikt godzin dla personelu [%s, %s %s - %s].", window.staff);
    }
    if (!IsSharedPlace(window.place)) {
        if (Any(placeBlocks_, window.place, holdsAnEnd))
            unavailable("W podanym terminie [%s - %s] miejsce [%s] jest niedostępne.", window.place);
        if (Any(placeWindows_, window.place, overlaps))
            conflict("Konflikt godzin dla miejsca [%s, %s %s - %s].", window.place);
    }
    return messages;
}

void Occupancy::Add(const NewWindow& window)
{
    staffWindows_[window.staff].push_back(window);
    placeWindows_[window.place].push_back(window);
}

/// The windows that one weekly entry of a template gives in the period.
std::vector<NewWindow> Expand(const db::Row& entry, QDate first, QDate last)
{
    // Compared with Qt's dayOfWeek below, which runs from 1 for Monday to 7 for Sunday.
    const int weekday = TPF_Rezerwacje_FunDod::DayCodeIndex(entry["r_szablonu_dnia"].AsString());
    const QTime start = entry["g_start"].AsTime();
    const QTime stop = entry["g_stop"].AsTime();
    const int average = entry["sredni_czas_wyd"].AsInt();
    // An entry that stops before it starts counts as zero minutes, not as a negative length.
    const int capacity = VisitsToCover(std::max(EndMinuteOfDay(stop) - MinuteOfDay(start), 0), average);

    std::vector<NewWindow> windows;
    // The windows lie where the period and the template's validity overlap; without an overlap the
    // loop does not run and the result is empty.
    last = std::min(last, entry["d_konc_obow"].AsDate());
    // A stop of 00:00 means the midnight that ends the day, so 18:00-00:00 on 5 May stops on 6 May
    // at 00:00.
    for (QDate day = std::max(first, entry["d_pocz_obow"].AsDate()); day <= last; day = day.addDays(1))
        if (day.dayOfWeek() == weekday)
            windows.push_back(
                {{Timestamp::From(day, start), Timestamp::From(day.addDays(MinuteOfDay(stop) == 0), stop)},
                 entry["idk_zas"].AsString(),
                 entry["idk_zas_miejsca"].AsString(),
                 entry["czy_platnik_nfz"].AsString(),
                 average,
                 capacity});
    return windows;
}

void InsertScheduleEntries(const std::vector<NewWindow>& windows, const QString& visitType)
{
    // Builds one array per column. All follow the order of `windows`, because unnest joins them by
    // position; std::invoke accepts both member pointers and lambdas.
    const auto column = [&](auto valueOf) {
        Variant::List values;
        for (const NewWindow& window : windows)
            values.push_back(std::invoke(valueOf, window));
        return values;
    };
    // One statement writes the windows and, from the returned ids, their link to the visit type,
    // so neither is stored without the other. Empty arrays give no rows.
    db::Execute(R"sql(
        WITH entry AS (
            INSERT INTO ter_wpis_grafik (idk_zas, idk_zas_miejsca, r_szablonu_dnia, dt_start, dt_stop, sredni_czas_wyd,
                                         maks_il_wydarzen, czy_platnik_nfz, status)
            SELECT *, 'D' FROM unnest(:0::text[], :1::text[], :2::text[], :3::timestamp[], :4::timestamp[],
                                      :5::integer[], :6::integer[], :7::text[])
            RETURNING id_wpisu_grafiku)
        INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, encja_r_wyd, id_r_wyd)
        SELECT id_wpisu_grafiku, 'R_WYD', :8 FROM entry)sql",
                column(&NewWindow::staff), column(&NewWindow::place), column([](const NewWindow& window) {
                    // Taken from the start, so a window that ends at midnight keeps the code of
                    // the day it began.
                    return TPF_Rezerwacje_FunDod::DayCodeOfDate(window.start.Date());
                }),
                column(&NewWindow::start), column(&NewWindow::stop), column(&NewWindow::averageLength),
                column(&NewWindow::capacity), column(&NewWindow::payerFlag), visitType);
}

} // namespace

QStringList GenerateSchedule(const GenerationOrder& order, const std::function<void(int done)>& beforeTemplate)
{
    // array_position counts from 1, so `done` is the number of templates ordered before this one:
    // for the ids 7 and 3, entries of 3 get 1. Sorting by it lets the earlier template take its
    // windows first.
    const db::Result entries = db::Rows(R"sql(
        SELECT array_position(:0::integer[], g.id_sz_grafiku) - 1 AS done, g.d_pocz_obow, g.d_konc_obow, g.idk_zas,
               w.sredni_czas_wyd, w.r_szablonu_dnia, w.g_start, w.g_stop, w.idk_zas_miejsca, w.czy_platnik_nfz
          FROM ter_sz_grafik g JOIN ter_sz_grafwpis w USING (id_sz_grafiku)
         WHERE g.id_sz_grafiku = ANY(:0) AND g.st_aktual = 'A' AND w.idk_zas_miejsca IS NOT NULL
         ORDER BY 1, w.id_sz_wpisu_graf)sql",
                                        order.templateIds);

    Occupancy occupancy(order.first, order.last);
    std::vector<NewWindow> accepted;
    QStringList collisions;
    int reported = -1;
    for (const db::Row& entry : entries) {
        // Starting from -1, the first template found reports 0. A template that yields no entries
        // is not announced, so the numbers may skip.
        if (const int done = entry["done"].AsInt(); beforeTemplate && std::exchange(reported, done) != done)
            beforeTemplate(done);
        for (const NewWindow& window : Expand(entry, order.first, order.last)) {
            const QStringList found = occupancy.CheckWindowCollisions(window);
            collisions += found;
            if (found.isEmpty()) {
                // Has to happen before the next window is checked, as even entries of the same
                // template can collide.
                occupancy.Add(window);
                accepted.push_back(window);
            }
        }
    }
    InsertScheduleEntries(accepted, order.visitType);
    return collisions;
}
