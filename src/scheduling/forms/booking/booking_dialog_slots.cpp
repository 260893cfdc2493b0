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

void TfTerRezerwacja::PostSlotRefresh()
{
    Post(&dsetSloty_, [this] { GenerateSlots(); });
}

int TfTerRezerwacja::Duration()
{
    const int minutes = Input("czas").AsInt();
    return minutes > 0 && minutes <= kMinutesPerDay ? minutes : 0;
}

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
    counts_ = {};
    const QTime chosen = Input("godzina").AsTime();
    dsetSloty_.DisableControls();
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
        const bool found = dsetSloty_.Locate([&](const DataRow& row) {
            return row["godzina"].HasValue() && (!chosen.isValid() || row["godzina"].AsTime() >= chosen);
        });
        if (!found && !dsetSloty_.IsEmpty())
            dsetSloty_.Last();
    }
    filling_ = false;
    dsetSloty_.EnableControls();
    SlotChosen();
    ColourCalendar();
}

void TfTerRezerwacja::SlotChosen()
{
    if (filling_ || dsetSloty_.IsEmpty() || dsetSloty_["godzina"].IsNull())
        return;
    Input("godzina").SetIfChanged(dsetSloty_["godzina"].Value());
    Input("czy_nfz").SetIfChanged(dsetSloty_["czy_nfz"] == "1");
}

void TfTerRezerwacja::ColourCalendar()
{
    const ScheduleScope scope{Input("idk_zas").AsString(), Input("id_r_wyd").AsString(),
                              Input("idk_zas_miejsca").AsString()};
    if (scope == colouredScope_ && calendar_->Month() == colouredMonth_)
        return;
    colouredScope_ = scope;
    colouredMonth_ = calendar_->Month();
    TKalendarz::ColourMonth(*calendar_, scope);
}

void TfTerRezerwacja::RebuildDurations()
{
    ListItems items{{"", ""}};
    const auto type = db::FirstRow(R"sql(
            SELECT naz_okrrez_skro, okr_rez_skro, naz_okrrez_typo, okr_rez_typo, naz_okrrez_wydl, okr_rez_wydl,
                   czy_rez_godz
              FROM ter_r_wydarz WHERE id_r_wyd = :0)sql",
                                   Input("id_r_wyd"));
    if (type)
        for (const auto& [name, minutes] :
             {std::pair{"naz_okrrez_skro", "okr_rez_skro"}, std::pair{"naz_okrrez_typo", "okr_rez_typo"},
              std::pair{"naz_okrrez_wydl", "okr_rez_wydl"}})
            items.emplace_back((*type)[name].AsString(), QString::number((*type)[minutes].AsInt()));
    if (type)
        OrderSlotColumns(*brwRezerwacje_, (*type)["czy_rez_godz"] == "1");
    filling_ = true;
    cmbCzasTrwania_->SetItems(items);
    cmbCzasTrwania_->SetItemIndex(0);
    filling_ = false;
}

void TfTerRezerwacja::SetDefaultDuration()
{
    const QString staff = Input("idk_zas").AsString();
    const QDate day = Input("data").AsDate();
    Variant average;
    if (!staff.isEmpty() && day.isValid())
        average =
            db::Scalar(R"sql(
            SELECT g.sredni_czas_wyd FROM ter_wpis_grafik g JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku)
             WHERE r.encja_r_wyd = 'R_WYD' AND g.idk_zas = :0 AND (CAST(:1 AS text) IS NULL OR r.id_r_wyd = :1)
               AND g.dt_start >= :2 AND g.dt_stop < :3
             ORDER BY g.dt_start
             LIMIT 1)sql",
                       staff, Input("id_r_wyd"), QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
    filling_ = true;
    if (!average.HasValue()) {
        if (cmbCzasTrwania_->ItemCount() > 1) {
            cmbCzasTrwania_->SetItemIndex(2);
            Input("czas") = cmbCzasTrwania_->GetItemValue(2).toInt();
        }
    } else if (const int index = cmbCzasTrwania_->IndexOfValue(QString::number(average.AsInt())); index > 0) {
        cmbCzasTrwania_->SetItemIndex(index);
        Input("czas") = average.AsInt();
    } else {
        cmbCzasTrwania_->SetItemIndex(0);
        Input("czas") = average.AsInt();
    }
    filling_ = false;
}

void TfTerRezerwacja::DurationChosen()
{
    const int index = cmbCzasTrwania_->ItemIndex();
    if (filling_ || index <= 0)
        return;
    const int minutes = cmbCzasTrwania_->GetItemValue(index).toInt();
    Input("czas") = minutes > 0 ? Variant(minutes) : Variant::Null();
    PostSlotRefresh();
}

void TfTerRezerwacja::DurationTyped()
{
    if (filling_)
        return;
    const QString current = cmbCzasTrwania_->GetItemValue(cmbCzasTrwania_->ItemIndex());
    if (cmbCzasTrwania_->ItemCount() > 0 && current != Input("czas").AsString()) {
        filling_ = true;
        cmbCzasTrwania_->SetItemIndex(0);
        filling_ = false;
    }
    if (Input("czas").IsNull())
        return;
    if (Input("czas").AsInt() < 1 || Input("czas").AsInt() > kMinutesPerDay) {
        Input("czas") = Variant::Null();
        QApplication::beep();
        return;
    }
    PostSlotRefresh();
}

void TfTerRezerwacja::FirstFreeSlot()
{
    if (IsPosted(&dsetSloty_)) {
        Withdraw(&dsetSloty_);
        GenerateSlots();
    }
    const QTime earliest = Input("data").AsDate() == Today() ? Now().time() : QTime(0, 0);
    const int length = Duration();
    dsetSloty_.First();
    if (!dsetSloty_.Locate([&](const DataRow& row) {
            return !row["id_wyd"].HasValue() && row["godzina"].HasValue() && row["godzina"].AsTime() >= earliest &&
                   row["dlugosc"].AsInt() >= length;
        }))
        NextFreeSlot();
}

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
        const QDate to = from.addDays(kSearchWindowDays);
        if (const auto found = TPF_Rezerwacje_FunDod::FindFirstFreeSlot(scope, from, to, period.from.time(),
                                                                        period.to.time(), length)) {
            Input("data") = found->date();
            Input("godzina") = found->time();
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
