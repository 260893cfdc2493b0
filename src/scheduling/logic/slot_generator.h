// Turns a day of one member of the staff and one visit type into a list of slots: the free pieces of the working
// windows cut to the length of a visit, and the bookings. Times are minutes from midnight.
//
//     TGeneratorSlotow generator;
//     generator.Generate({"LEKARZ1", "1"}, Period::Day(day), 15, SlotRows::All);
//     generator.FillSlotTable(slotTable);
#pragma once

#include "platform/values/timestamp.h"
#include "scheduling/logic/schedule_scope.h"

#include <optional>
#include <vector>

class Dataset;

struct MinuteRange {
    int start = 0;
    int end = 0;

    int Length() const { return end - start; }
    bool Holds(int minute) const { return start <= minute && minute < end; }
    auto operator<=>(const MinuteRange&) const = default;
};

/// A working window.
struct TGrafik : MinuteRange {
    QString place;
    QString placeName;
    bool nfzPayer = false;
    int capacity = 0;
    std::vector<MinuteRange> free;

    /// Whether any free time was taken.
    bool SubtractInterval(MinuteRange taken);
};

/// A booking.
struct TWydarzenie : MinuteRange {
    int id = 0;
    QString status;
    QString kind;
    QString place;
    QString placeName;
    int patientId = 0;
    QString patientName;
    QString address;
    QString contact;
    QString notes;
    bool nfzPayer = false;
    /// It starts inside a window.
    bool inSchedule = false;
    bool colliding = false;
};

struct TBlokada {
    QString reason;
};

/// Exactly one of the owners is set. It lives in the generator, until the next Generate.
struct TSlot : MinuteRange {
    const TGrafik* window = nullptr;
    const TWydarzenie* booking = nullptr;
    const TBlokada* block = nullptr;
};

/// The colours of the rows of a slot table, blue-green-red.
enum class SlotColour {
    Nfz = 0x000000,
    Private = 0x800000,
    Arrived = 0x008080,
    Misplaced = 0x0000FF,
    Blocked = 0x808080,
};

SlotColour ColourOf(const TSlot& slot);

enum class SlotRows { FreeOnly, FreeAndBlock, FreeAndBooked, All };

class TGeneratorSlotow {
public:
    /// What the database holds for one scope over any number of days.
    struct Diary;

    /// `defaultRange` becomes the window of a day that has none, so that a walk-in patient gets a slot.
    explicit TGeneratorSlotow(MinuteRange defaultRange = {}) : defaultRange_(defaultRange) {}
    TGeneratorSlotow(const TGeneratorSlotow&) = delete;
    TGeneratorSlotow& operator=(const TGeneratorSlotow&) = delete;

    /// `hours` lie within one day. The scope's place may be empty. Returns the number of slots.
    int Generate(const ScheduleScope& scope, const Period& hours, int slotLength, SlotRows rows);
    int Generate(const Diary& diary, const Period& hours, int slotLength, SlotRows rows);

    const std::vector<TSlot>& Slots() const { return slots_; }
    const TSlot& GetSlot(int index) const { return slots_.at(index); }
    /// The row of a block is not counted.
    int Total() const { return total_; }
    int Booked() const { return booked_; }
    int Free() const { return total_ - booked_; }
    int Capacity() const { return capacity_; }

    /// Appends a row for each slot, filling those of these fields that the table has: numer, godzina, dlugosc, czy_nfz,
    /// miejsce, nazwa_miejsca, kolor, id_wyd, rodzaj_wizyty, id_pac, pacjent, adres, kontakt, uwagi, status.
    void FillSlotTable(Dataset& table) const;

private:
    void TakeDay(const Diary& diary, const Period& hours);
    void AddDefaultWindow(int slotLength);
    void ApplyBookings();
    void CutSlots(int slotLength);

    MinuteRange defaultRange_;
    std::vector<TWydarzenie> bookings_;
    std::vector<TGrafik> windows_;
    std::optional<TBlokada> block_;
    std::vector<TSlot> slots_;
    int total_ = 0;
    int booked_ = 0;
    int capacity_ = 0;
};

namespace TPF_Rezerwacje_FunDod {

/// The start of the first free slot of full length on the days from `from` up to, but without, `to`, between
/// `earliest` and `latest` (00:00 is the end of the day).
std::optional<QDateTime> FindFirstFreeSlot(const ScheduleScope& scope, QDate from, QDate to, QTime earliest,
                                           QTime latest, int slotLength);

} // namespace TPF_Rezerwacje_FunDod
