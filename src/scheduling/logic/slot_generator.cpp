/*
 * Builds the slots of one day from stored windows, bookings and blocks. A Diary reads the rows for
 * a whole period once; Generate then picks one day from it, takes the bookings out of the windows'
 * free time, cuts what is left into slots and sorts these together with the bookings. Slots point
 * into the generator's own vectors, so windows and bookings must be complete before the first slot
 * is made, and the next Generate invalidates them. FindFirstFreeSlot runs the same steps over
 * several days on one Diary.
 */
#include "scheduling/logic/slot_generator.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/row_walk.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/schedules.h"

#include <algorithm>

struct TGeneratorSlotow::Diary {
    template <class Item>
    struct Dated {
        QDate day;
        Item item;
    };

    Diary(const ScheduleScope& scope, const Period& period);
    void LoadBookings(const ScheduleScope& scope, const Period& period);
    void LoadWindows(const ScheduleScope& scope, const Period& period);

    std::vector<Dated<TWydarzenie>> bookings;
    std::vector<Dated<TGrafik>> windows;
    std::vector<Block> blocks;
};

namespace {

constexpr TextSetting DefaultVisitKind = TPF_SysAdmin_FunDod::GetDefaultVisitKind;

// An end at 00:00 has to read as the end of the day, or the range would have a negative length.
MinuteRange MinutesOf(const Variant& start, const Variant& end)
{
    return {MinuteOfDay(start.AsTime()), EndMinuteOfDay(end.AsTime())};
}

MinuteRange MinutesOf(const Period& hours)
{
    // Adding the length to the start keeps a period that ends at midnight in order: 16:00 to 00:00
    // becomes 960 to 1440.
    const int start = MinuteOfDay(hours.from.time());
    return {start, start + hours.Minutes()};
}

NamedValues RowOf(const TSlot& slot, int number)
{
    const Variant colour = static_cast<int>(ColourOf(slot));
    // A block row carries only its text and colour; it has no time or number.
    if (slot.block)
        return {{"pacjent", "Blokada - " + slot.block->reason}, {"kolor", colour}};

    NamedValues row{
        {"numer", number}, {"godzina", TimeOfMinute(slot.start)}, {"dlugosc", slot.Length()}, {"kolor", colour}};
    if (const TGrafik* window = slot.window)
        row.insert(row.end(), {{"czy_nfz", window->nfzPayer ? "1" : "0"},
                               {"miejsce", window->place},
                               {"nazwa_miejsca", window->placeName}});
    // A slot has one owner, so the fields shared with the window branch, such as miejsce, are not
    // added twice.
    if (const TWydarzenie* booking = slot.booking)
        row.insert(row.end(), {{"id_wyd", booking->id},
                               {"rodzaj_wizyty", booking->kind},
                               {"czy_nfz", booking->nfzPayer ? "1" : "0"},
                               {"id_pac", Variant(booking->patientId).NullIfZero()},
                               {"pacjent", booking->patientName},
                               {"adres", booking->address},
                               {"kontakt", booking->contact},
                               {"uwagi", booking->notes},
                               {"miejsce", booking->place},
                               {"nazwa_miejsca", booking->placeName},
                               {"status", booking->status}});
    return row;
}

} // namespace

TGeneratorSlotow::Diary::Diary(const ScheduleScope& scope, const Period& period)
    : blocks(LoadBlocks(scope.resource, period))
{
    LoadBookings(scope, period);
    LoadWindows(scope, period);
}

void TGeneratorSlotow::Diary::LoadBookings(const ScheduleScope& scope, const Period& period)
{
    // Ordering by start and then by creation time lasts through the stable sort in Generate, so of
    // two bookings with the same times the older is listed first.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT w.id_wydarzenia, w.dt_pocz, w.dt_konc, w.status, w.l_kat_dod, w.idk_zas_miejsca, z.nazwa, w.id_pac,
                    p.pac_nii, p.pac_adres, p.pac_kontakt, w.uwagi, w.czy_platnik_nfz
               FROM ter_wydarzenie w
               JOIN v_ter_wydarz_pac p USING (id_wydarzenia)
               LEFT JOIN zasob z ON z.idk_zas = w.idk_zas_miejsca
              WHERE w.idk_zas = :0 AND w.id_r_wyd = :1 AND (:2 IS NULL OR w.idk_zas_miejsca = :2)
                AND w.dt_pocz >= :3 AND w.dt_pocz < :4 AND w.status <> 'O'
              ORDER BY w.dt_pocz, w.dt_tworz)sql",
                                       scope.resource, scope.visitType, scope.place, period.from, period.to))
        bookings.push_back(
            {row["dt_pocz"].AsDate(),
             {MinutesOf(row["dt_pocz"], row["dt_konc"]), row["id_wydarzenia"].AsInt(), row["status"].AsString(),
              row["l_kat_dod"].AsString(), row["idk_zas_miejsca"].AsString(), row["nazwa"].AsString(),
              row["id_pac"].AsInt(), row["pac_nii"].AsString(), row["pac_adres"].AsString(),
              row["pac_kontakt"].AsString(), row["uwagi"].AsString(), row["czy_platnik_nfz"] == "1"}});
}

void TGeneratorSlotow::Diary::LoadWindows(const ScheduleScope& scope, const Period& period)
{
    // The search begins at midnight of the first day, not at the start of the period, because a
    // window that opened earlier may still be running: with hours from 10:00, a window of
    // 8:00-16:00 must be found. TakeDay later drops those that don't overlap the hours.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT g.dt_start, g.dt_stop, g.idk_zas_miejsca, z.nazwa, g.czy_platnik_nfz, g.maks_il_wydarzen
               FROM ter_wpis_grafik g
               JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku)
               LEFT JOIN zasob z ON z.idk_zas = g.idk_zas_miejsca
              WHERE g.idk_zas = :0 AND r.id_r_wyd = :1 AND r.encja_r_wyd = 'R_WYD' AND g.pow_niedost IS NULL
                AND (:2 IS NULL OR g.idk_zas_miejsca = :2) AND g.dt_start >= :3 AND g.dt_start < :4
              ORDER BY g.dt_start)sql",
                                       scope.resource, scope.visitType, scope.place, period.from.date(), period.to)) {
        const MinuteRange time = MinutesOf(row["dt_start"], row["dt_stop"]);
        // The last member is the free time, which starts out as the whole window.
        windows.push_back({row["dt_start"].AsDate(),
                           {time,
                            row["idk_zas_miejsca"].AsString(),
                            row["nazwa"].AsString(),
                            row["czy_platnik_nfz"] == "1",
                            row["maks_il_wydarzen"].AsInt(),
                            {time}}});
    }
}

// Cuts `taken` out of each free piece, leaving up to two remainders. Taking 510-525 from 480-600
// leaves 480-510 and 525-600. The window's own start and end don't change.
bool TGrafik::SubtractInterval(MinuteRange taken)
{
    std::vector<MinuteRange> left;
    for (const MinuteRange& piece : free) {
        const MinuteRange overlap{std::max(piece.start, taken.start), std::min(piece.end, taken.end)};
        // Ranges that only touch have an overlap of length 0, and a range of no length takes
        // nothing.
        if (overlap.Length() <= 0) {
            left.push_back(piece);
            continue;
        }
        for (const MinuteRange rest : {MinuteRange{piece.start, overlap.start}, MinuteRange{overlap.end, piece.end}})
            if (rest.Length() > 0)
                left.push_back(rest);
    }
    // `left` is copied into `free` rather than moved, since the old pieces are still to be
    // compared with it.
    return std::exchange(free, left) != left;
}

SlotColour ColourOf(const TSlot& slot)
{
    if (slot.block)
        return SlotColour::Blocked;
    if (const TWydarzenie* booking = slot.booking) {
        // Arrival is tested first, so a patient who has come is shown as arrived even when the
        // booking collides or lies outside the schedule.
        if (IsArrivedStatus(booking->status))
            return SlotColour::Arrived;
        if (booking->colliding || !booking->inSchedule)
            return SlotColour::Misplaced;
    }
    // With blocks handled above, a slot without a booking must have a window, which makes the
    // pointer valid here.
    return (slot.booking ? slot.booking->nfzPayer : slot.window->nfzPayer) ? SlotColour::Nfz : SlotColour::Private;
}

int TGeneratorSlotow::Generate(const ScheduleScope& scope, const Period& hours, int slotLength, SlotRows rows)
{
    return Generate(Diary(scope, hours), hours, slotLength, rows);
}

int TGeneratorSlotow::Generate(const Diary& diary, const Period& hours, int slotLength, SlotRows rows)
{
    // CutSlots steps by this length and would not end with zero.
    if (slotLength <= 0)
        throw Error("Nieprawidłowy czas trwania wizyty.");

    TakeDay(diary, hours);
    // Zero at either end means that no default range was given. The window has to be added before
    // CutSlots, as a later push_back could move the windows that slots point to.
    if (windows_.empty() && defaultRange_.start != 0 && defaultRange_.end != 0)
        AddDefaultWindow(slotLength);
    capacity_ = 0;
    for (const TGrafik& window : windows_)
        capacity_ += window.capacity;

    ApplyBookings();
    CutSlots(slotLength);
    // Bookings take time out of the windows whichever rows are asked for; `rows` only decides
    // whether they are listed.
    if (rows == SlotRows::FreeAndBooked || rows == SlotRows::All)
        for (const TWydarzenie& booking : bookings_)
            slots_.push_back({booking, nullptr, &booking});
    // Compares start, then end. On a full tie the order of adding stays, with free slots ahead of
    // bookings.
    std::stable_sort(slots_.begin(), slots_.end(), std::less<MinuteRange>());
    // Slots are cut from the start of each free piece and not from the start of the hours. A free
    // window from 8:00 cut by 25 minutes gives 9:40 and 10:05, so for hours from 10:00 the first
    // one shown is 10:05. Only the start is tested, so a slot may run past the end of the hours.
    std::erase_if(slots_, [shown = MinutesOf(hours)](const TSlot& slot) { return !shown.Holds(slot.start); });

    total_ = static_cast<int>(slots_.size());
    booked_ =
        static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const TSlot& slot) { return slot.booking; }));
    // Added after the filter, which could drop its empty range, and after the counting, so it
    // comes last and stays out of Total(). The return value does include it.
    if (block_ && (rows == SlotRows::FreeAndBlock || rows == SlotRows::All))
        slots_.push_back({{}, nullptr, nullptr, &*block_});
    return static_cast<int>(slots_.size());
}

// Copies the part of the diary that belongs to these hours. The copies matter: ApplyBookings
// changes them, while the diary must stay fresh for further calls.
void TGeneratorSlotow::TakeDay(const Diary& diary, const Period& hours)
{
    slots_.clear();
    bookings_.clear();
    windows_.clear();
    block_.reset();

    const QDate today = hours.from.date();
    const MinuteRange shown = MinutesOf(hours);
    for (const auto& [day, booking] : diary.bookings)
        if (day == today && shown.Holds(booking.start))
            bookings_.push_back(booking);
    for (const Block& block : diary.blocks)
        if (block.Stops(hours)) {
            // Bookings are already copied at this point, so they are still listed under a block;
            // the stored windows are not taken.
            block_ = TBlokada{block.reason.name};
            return;
        }
    for (const auto& [day, window] : diary.windows)
        if (day == today && window.start < shown.end && window.end > shown.start)
            windows_.push_back(window);
}

void TGeneratorSlotow::AddDefaultWindow(int slotLength)
{
    const bool commercial = DefaultVisitKind() == "X";
    windows_.push_back({defaultRange_,
                        kClinicPlace,
                        {},
                        !commercial,
                        VisitsToCover(defaultRange_.Length(), slotLength),
                        {defaultRange_}});
}

// Marks the bookings and reduces the free time of the windows; it must run before CutSlots.
void TGeneratorSlotow::ApplyBookings()
{
    for (auto booking = bookings_.begin(); booking != bookings_.end(); ++booking) {
        for (TGrafik& window : windows_) {
            // Holds tests the whole window and not its free pieces, so earlier bookings there
            // don't affect the answer.
            booking->inSchedule |= window.Holds(booking->start);
            window.SubtractInterval(*booking);
        }
        // Two bookings overlap when one holds the start of the other. 600-630 and 615-645 collide;
        // 600-615 and 615-630 don't, as ends are exclusive. Each pair is tested once and both
        // sides are marked.
        for (auto earlier = bookings_.begin(); earlier != booking; ++earlier)
            if (earlier->Holds(booking->start) || booking->Holds(earlier->start))
                earlier->colliding = booking->colliding = true;
    }
}

// The last slot of a piece may be short: 480-525 cut by 20 gives 480-500, 500-520 and 520-525.
void TGeneratorSlotow::CutSlots(int slotLength)
{
    for (const TGrafik& window : windows_)
        for (const MinuteRange& piece : window.free)
            for (int start = piece.start; start < piece.end; start += slotLength)
                slots_.push_back({{start, std::min(start + slotLength, piece.end)}, &window});
}

void TGeneratorSlotow::FillSlotTable(Dataset& table) const
{
    const ControlsOff quiet(table);
    for (const TSlot& slot : slots_) {
        NamedValues row = RowOf(slot, table.RecordCount() + 1);
        // Drops the values for which this table has no field, which lets tables with different
        // sets of fields use the same rows.
        std::erase_if(row, [&](const NamedValue& cell) { return !table.FindField(cell.name); });
        table.AppendRow(row);
    }
}

std::optional<QDateTime> TPF_Rezerwacje_FunDod::FindFirstFreeSlot(const ScheduleScope& scope, QDate from, QDate to,
                                                                  QTime earliest, QTime latest, int slotLength)
{
    // One load serves every day tried. `to` itself is excluded, hence the day less.
    const TGeneratorSlotow::Diary diary(scope, Period::Days(from, to.addDays(-1)));
    TGeneratorSlotow generator;
    // Windows come in order of start, so the first hit is the earliest. A window that opens after
    // `latest` gives reversed hours, which hold no slot.
    for (const auto& [day, window] : diary.windows) {
        const Period hours{AtMinute(day, std::max(window.start, MinuteOfDay(earliest))),
                           AtMinute(day, EndMinuteOfDay(latest))};
        generator.Generate(diary, hours, slotLength, SlotRows::FreeOnly);
        // Skips the short remainders that CutSlots leaves at the end of a piece.
        for (const TSlot& slot : generator.Slots())
            if (slot.Length() >= slotLength)
                return AtMinute(day, slot.start);
    }
    return std::nullopt;
}
