/*
 * Lists the bookable times of a day and keeps the selected slot, the time input and the duration
 * in step. A change of criteria leads through PostSlotRefresh to GenerateSlots, which fills
 * dsetSloty_, selects a row, copies it into the inputs and colours the calendar. filling_ silences
 * the change handlers while code, not the user, alters the list or the duration box. The search
 * for a free slot looks through the listed rows first and then through later days in the database.
 */
#include "core/message_box.h"
#include "data/db.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/booking/booking_dialog.h"
#include "scheduling/forms/booking/slot_columns.h"
#include "scheduling/forms/slots/month_colours.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/slot_generator.h"

#include <QApplication>

namespace {

constexpr int kSearchWindowDays = 30;

} // namespace

// Defers the listing under the address of dsetSloty_ as its key; FirstFreeSlot uses the same key
// to find and withdraw a pending run.
void TfTerRezerwacja::PostSlotRefresh()
{
    Post(&dsetSloty_, [this] { GenerateSlots(); });
}

// Returns 0 for a missing, negative or over-long value, so callers can treat 0 as no usable
// duration.
int TfTerRezerwacja::Duration()
{
    const int minutes = Input("czas").AsInt();
    return minutes > 0 && minutes <= kMinutesPerDay ? minutes : 0;
}

// Turns the day and its part into a period: "1" runs from 00:00 to 12:00, "2" from 12:00 to
// midnight, anything else covers the whole day. Without a valid day the period is empty, which
// CanListSlots tests.
Period TfTerRezerwacja::SlotPeriod()
{
    const QDate day = Input("data").AsDate();
    if (!day.isValid())
        return {};
    const QString part = Input("pora").AsString();
    const QDateTime midnight(day, QTime(0, 0));
    const QDateTime noon(day, QTime(12, 0));
    const QDateTime next(day.addDays(1), QTime(0, 0));
    if (part == "1")
        return {midnight, noon};
    if (part == "2")
        return {noon, next};
    return {midnight, next};
}

bool TfTerRezerwacja::CanListSlots()
{
    return SlotPeriod().from.isValid() && !Input("idk_zas").IsBlank() && !Input("id_r_wyd").IsBlank() && Duration();
}

void TfTerRezerwacja::GenerateSlots()
{
    // Cleared before the check, so that criteria without a listing do not keep the former day's
    // limit for ValidateBooking.
    counts_ = {};
    const QTime chosen = Input("godzina").AsTime();
    dsetSloty_.DisableControls();
    // Stops SlotChosen from overwriting the chosen time while rows come and go; the time was read
    // above for the same reason.
    filling_ = true;
    dsetSloty_.EmptyDataset();
    if (CanListSlots()) {
        TGeneratorSlotow generator;
        const ScheduleScope scope{Input("idk_zas").AsString(), Input("id_r_wyd").AsString(),
                                  Input("idk_zas_miejsca").AsString()};
        const SlotRows rows = Input("tylko_wolne").AsBool() ? SlotRows::FreeAndBlock : SlotRows::All;
        if (generator.Generate(scope, SlotPeriod(), Duration(), rows) > 0)
            generator.FillSlotTable(dsetSloty_);
        counts_ = {generator.Total(), generator.Booked(), generator.Capacity()};
        dsetSloty_.First();
        // Selects the first slot at or after the time chosen before. With 10:20 and slots at
        // 10:00, 10:15 and 10:30 it takes 10:30; if all are earlier, the last row is selected.
        const bool found = dsetSloty_.Locate([&](const DataRow& row) {
            return row["godzina"].HasValue() && (!chosen.isValid() || row["godzina"].AsTime() >= chosen);
        });
        if (!found && !dsetSloty_.IsEmpty())
            dsetSloty_.Last();
    }
    filling_ = false;
    dsetSloty_.EnableControls();
    // Called by hand after filling_ is cleared, because the calls during filling were ignored. It
    // takes over the time of the row finally selected.
    SlotChosen();
    ColourCalendar();
}

void TfTerRezerwacja::SlotChosen()
{
    // Rows without a time, such as those that are no slots, leave the inputs alone.
    if (filling_ || dsetSloty_.IsEmpty() || dsetSloty_["godzina"].IsNull())
        return;
    Input("godzina").SetIfChanged(dsetSloty_["godzina"].Value());
    Input("czy_nfz").SetIfChanged(dsetSloty_["czy_nfz"] == "1");
}

void TfTerRezerwacja::ColourCalendar()
{
    const ScheduleScope scope{Input("idk_zas").AsString(), Input("id_r_wyd").AsString(),
                              Input("idk_zas_miejsca").AsString()};
    // Colouring depends on the scope and the month, so moving between days of one month skips the
    // work.
    if (scope == colouredScope_ && calendar_->Month() == colouredMonth_)
        return;
    colouredScope_ = scope;
    colouredMonth_ = calendar_->Month();
    TKalendarz::ColourMonth(*calendar_, scope);
}

// Item 0 is selected afterwards as the neutral entry; DurationChosen ignores it, so the duration
// already typed survives.
void TfTerRezerwacja::RebuildDurations()
{
    const SlotDurations durations = ReadSlotDurations(Input("id_r_wyd"));
    if (durations.byHour)
        OrderSlotColumns(*brwRezerwacje_, *durations.byHour);
    filling_ = true;
    cmbCzasTrwania_->SetItems(durations.items);
    cmbCzasTrwania_->SetItemIndex(0);
    filling_ = false;
}

void TfTerRezerwacja::SetDefaultDuration()
{
    filling_ = true;
    if (const std::optional<int> minutes = ShowDuration(
            *cmbCzasTrwania_, AverageVisitTime(Input("idk_zas").AsString(), Input("id_r_wyd"), Input("data").AsDate())))
        Input("czas") = *minutes;
    filling_ = false;
}

void TfTerRezerwacja::DurationChosen()
{
    const int index = cmbCzasTrwania_->ItemIndex();
    if (filling_ || index <= 0)
        return;
    const int minutes = cmbCzasTrwania_->GetItemValue(index).toInt();
    // An item whose value is not a positive number clears the duration.
    Input("czas") = minutes > 0 ? Variant(minutes) : Variant::Null();
    PostSlotRefresh();
}

void TfTerRezerwacja::DurationTyped()
{
    if (filling_)
        return;
    const QString current = cmbCzasTrwania_->GetItemValue(cmbCzasTrwania_->ItemIndex());
    // A typed value that differs from the selected item resets the box to item 0, with filling_
    // set so that this does not count as a choice.
    if (cmbCzasTrwania_->ItemCount() > 0 && current != Input("czas").AsString()) {
        filling_ = true;
        cmbCzasTrwania_->SetItemIndex(0);
        filling_ = false;
    }
    if (Input("czas").IsNull())
        return;
    // Out-of-range input is cleared with a beep, and the slots are not listed again. Should the
    // clearing call this handler once more, the null check above ends it.
    if (Input("czas").AsInt() < 1 || Input("czas").AsInt() > kMinutesPerDay) {
        Input("czas") = Variant::Null();
        QApplication::beep();
        return;
    }
    PostSlotRefresh();
}

void TfTerRezerwacja::FirstFreeSlot()
{
    // A pending refresh would leave old rows to search in, so it is withdrawn and carried out at
    // once.
    if (IsPosted(&dsetSloty_)) {
        Withdraw(&dsetSloty_);
        GenerateSlots();
    }
    // Today's past slots are passed over: at 10:20 a slot of 10:15 is skipped and one of 10:30
    // accepted.
    const QTime earliest = Input("data").AsDate() == Today() ? Now().time() : QTime(0, 0);
    const int length = Duration();
    dsetSloty_.First();
    if (!dsetSloty_.Locate([&](const DataRow& row) {
            return !row["id_wyd"].HasValue() && row["godzina"].HasValue() && row["godzina"].AsTime() >= earliest &&
                   row["dlugosc"].AsInt() >= length;
        }))
        NextFreeSlot();
}

// Looks below the current row first, then from the next day on in windows of kSearchWindowDays
// days until a slot is found or the user declines. A hit is loaded and handed to FirstFreeSlot,
// which in turn comes back here if the new listing has no fitting row.
void TfTerRezerwacja::NextFreeSlot()
{
    const int length = Duration();
    const auto isFree = [&](const DataRow& row) {
        return !row["id_wyd"].HasValue() && row["godzina"].HasValue() && row["dlugosc"].AsInt() >= length;
    };
    for (int index = dsetSloty_.CurrentIndex() + 1; index < dsetSloty_.RowCount(); ++index)
        if (isFree(dsetSloty_.RowAt(index))) {
            dsetSloty_.MoveTo(index);
            return;
        }

    const Period period = SlotPeriod();
    const ScheduleScope scope{Input("idk_zas").AsString(), Input("id_r_wyd").AsString(),
                              Input("idk_zas_miejsca").AsString()};
    QDate from = period.from.date().addDays(1);
    for (;;) {
        // The end day is not part of the window. From the 1st of a 30-day month it is the 1st of
        // the next; the message names the 30th as the last day searched, and the next window
        // starts on that 1st without gap or overlap.
        const QDate to = from.addDays(kSearchWindowDays);
        if (const auto found = TPF_Rezerwacje_FunDod::FindFirstFreeSlot(scope, from, to, period.from.time(),
                                                                        period.to.time(), length)) {
            Input("data") = found->date();
            Input("godzina") = found->time();
            // Listed directly instead of posted, because FirstFreeSlot needs the rows of the new
            // day now.
            GenerateSlots();
            FirstFreeSlot();
            return;
        }
        if (!TMessageBox::Question(Format("W okresie od %s do %s nie znaleziono wolnych slotów.\r\n\r\n"
                                          "Kontynuować wyszukiwanie?",
                                          FormatDate(from), FormatDate(to.addDays(-1))),
                                   {}, Message::Icon::Information))
            return;
        from = to;
    }
}
