#include "scheduling/forms/schedules/schedule_window.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/planner/week_planner.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QScopedValueRollback>
#include "scheduling/forms/schedules/activities.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/schedules.h"

using namespace ui;
using namespace TPF_Rezerwacje_FunDod;

namespace {

constexpr auto kBlockDay = "X";
constexpr int kFirstShownMinute = 7 * 60;

constexpr auto kEntries = R"sql(
    SELECT g.id_wpisu_grafiku, g.r_szablonu_dnia, g.dt_start, g.dt_stop, r.id_r_wyd, g.idk_zas_miejsca,
           g.sredni_czas_wyd, g.maks_il_wydarzen, g.czy_platnik_nfz, g.pow_niedost, b.zajete, b.rezerwacje
      FROM ter_wpis_grafik g JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku),
           LATERAL (SELECT count(*) AS zajete,
                           coalesce(string_agg(format('(%s) %s', to_char(w.dt_pocz, 'HH24:MI'),
                                                      left(coalesce(p.nazwisko || ' ' || p.imiona, w.pac_nii), 150)),
                                               E'\n' ORDER BY w.dt_pocz), '(brak)') AS rezerwacje
                      FROM ter_wydarzenie w LEFT JOIN pacjent p USING (id_pac)
                     WHERE w.idk_zas = g.idk_zas AND w.status <> 'O'
                       AND w.dt_pocz >= g.dt_start AND w.dt_pocz < g.dt_stop) b
     WHERE g.idk_zas = :personel AND g.dt_start >= :od AND g.dt_stop <= :do
       AND NOT EXISTS (SELECT 1 FROM ter_wpis_grafik x
                        WHERE x.idk_zas = g.idk_zas AND x.r_szablonu_dnia = 'X'
                          AND g.dt_start >= x.dt_start AND g.dt_start < x.dt_stop)
     ORDER BY g.dt_start, g.pow_niedost DESC NULLS LAST)sql";

QString DayName(QDate day)
{
    static const QStringList names{"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};
    return names[day.dayOfWeek() - 1];
}

/// Refuses at once what is typed outside 1 to 99.
void KeepWithinWindowValues(Field& field, const QString& message)
{
    field.onValidate = [message](Field& typed) {
        if (!typed.IsNull() && (typed.AsInt() < 1 || typed.AsInt() > kMaxWindowValue))
            throw Error(message);
    };
}

} // namespace

int TfTerm_Harmonogram::ComputeLimit(const QDateTime& start, const QDateTime& stop, int average)
{
    if (average == 0)
        return kMaxWindowValue;
    const int minutes = EndMinuteOfDay(stop.time()) - MinuteOfDay(start.time());
    return EntryCapacity(minutes, average);
}

void TfTerm_Harmonogram::Build()
{
    SetCaption("Harmonogram");
    Query(kEntries)
        .Link("personel", Key{0})
        .Link("od", Key{2})
        .Link("do", Key{3})
        .Table("ter_wpis_grafik")
        .UpdateByKey("id_wpisu_grafiku");
    dsetMain.NeverWrite("idk_zas_miejsca;pow_niedost");
    dsetMain.AddCalculated("dzien", FieldType::String, [](const DataRow& row) -> Variant {
        if (row["r_szablonu_dnia"] == kBlockDay)
            return QString("Blokada");
        return row["dt_start"].IsNull() ? QString() : DayName(row["dt_start"].AsDate());
    });
    for (const char* field : {"dt_start", "sredni_czas_wyd"})
        Field(field).onChange = [this] { RecomputeLimit(); };
    Field("dt_stop").onChange = [this] {
        NormaliseEnd();
        RecomputeLimit();
    };
    KeepWithinWindowValues(Field("sredni_czas_wyd"), "Średni czas wizyty musi się zawierać w przedziale [1 - 99].");
    KeepWithinWindowValues(Field("maks_il_wydarzen"), "Limit liczby rezerwacji musi się zawierać w przedziale [1 - 99].");
    dsetMain.afterOpen = [this](Dataset&) { LoadPlannerItems(); };
    dsetMain.afterScroll = [this](Dataset&) {
        if (planner_ && HasRow())
            planner_->Select(Field("id_wpisu_grafiku").AsInt());
    };

    SetContent(Column{Header(), Custom<WeekPlanner>(WeekPlanner::DaysAs::Columns).As(planner_).Stretch(), Details()});
    planner_->onSelect = [this](int id) { dsetMain.Locate("id_wpisu_grafiku", id); };
    planner_->onItemChanged = [this](const WeekPlanner::Item& item) {
        StoreItemTimes(item.id, item.day, item.start, item.end);
    };
    planner_->onDeleteKey = [this](int) { ActDelete.Execute(); };
    ActDelete.EnabledWhen([this] { return HasRow() && Field("r_szablonu_dnia") != kBlockDay && Browsing(); });
}

Element TfTerm_Harmonogram::Header()
{
    const ListItems units{{"60 min.", "60"}, {"30 min.", "30"}, {"15 min.", "15"}, {"10 min.", "10"}};
    const auto browsing = [this] { return Browsing(); };
    return Row{
        "Personel:",
        Lookup{{}, "QOLT&ZASOB^OSO"}.Width(30).As(staff_).OnChange([this] { StaffChanged(); }).EnabledWhen(browsing),
        "Data:",
        Date{}.As(date_).OnChange([this] { DateChanged(); }).EnabledWhen(browsing),
        Button{"<<", [this] { ShowWeek(date_->Date().isValid() ? date_->Date().addDays(-7) : Today()); }}
            .Hint("Poprzedni tydzień")
            .EnabledWhen(browsing),
        Button{">>", [this] { ShowWeek((date_->Date().isValid() ? date_->Date() : Today()).addDays(7)); }}
            .Hint("Następny tydzień")
            .EnabledWhen(browsing),
        "Jednostka:",
        Choice{{}, units}.As(unit_).Initial("30").OnChange([this] {
            planner_->SetUnit(unit_->Value().AsInt());
        }),
        Check{{}, "Pokaż rezerwacje"}.As(showBookings_).OnChange([this] { LoadPlannerItems(); }),
        Spacer{},
    };
}

Element TfTerm_Harmonogram::Details()
{
    const auto entry = [this] { return HasRow() && Field("r_szablonu_dnia") != kBlockDay; };
    return Row{
        Form{
            {"Dzień:", FieldText{"dzien"}.Width(14), "Data:", Date{"dt_start"}.ReadOnly(), "od",
             Time{"dt_start"}.EnabledWhen(entry), "do", Time{"dt_stop"}.EnabledWhen(entry)},
            {"Komórka:", Lookup{"id_r_wyd", "QOLT&TER_R_WYDARZ"}.ReadOnly(), "Miejsce:",
             Lookup{"idk_zas_miejsca", "QOLT&ZASOB^MIE"}.ReadOnly(), "Średni czas wizyty:",
             Number{"sredni_czas_wyd"}.Width(4).EnabledWhen(entry), "Limit:",
             Number{"maks_il_wydarzen"}.Width(4).EnabledWhen(entry)},
        },
        Column{Check{"czy_platnik_nfz", "Czy NFZ"}.Values("1", "0").EnabledWhen(entry),
               Label{[this] { return "Okres obowiązywania harmonogramu: " + period_; }}},
    };
}

void TfTerm_Harmonogram::IntActInitiateExecute()
{
    TfABFDSetsDlg::IntActInitiateExecute();
    if (GetKeyValue(0).HasValue())
        staff_->SetValue(GetKeyValue(0));
    const QDate day = GetKeyValue(1).IsBlank() ? Today() : GetKeyValue(1).AsDate();
    date_->SetValue(day);
    weekStart_ = WeekStart(day);
    SetKeyValue(2, QDateTime(weekStart_, QTime(0, 0)));
    SetKeyValue(3, QDateTime(weekStart_.addDays(7), QTime(0, 0)));
}

bool TfTerm_Harmonogram::Browsing() const
{
    return !dsetMain.Editing() && dsetMain.ChangeCount() == 0;
}

void TfTerm_Harmonogram::DateChanged()
{
    if (!date_->Date().isValid())
        date_->SetValue(Today());
    ShowWeek(date_->Date());
}

void TfTerm_Harmonogram::ShowWeek(QDate day)
{
    if (date_->Date() != day)
        date_->SetValue(day);
    if (WeekStart(day) == weekStart_)
        return;
    weekStart_ = WeekStart(day);
    SetKeyValue(2, QDateTime(weekStart_, QTime(0, 0)));
    SetKeyValue(3, QDateTime(weekStart_.addDays(7), QTime(0, 0)));
    PostRefresh();
}

void TfTerm_Harmonogram::StaffChanged()
{
    SetKeyValue(0, staff_->Value());
    PostRefresh();
}

QString TfTerm_Harmonogram::ItemCaption() const
{
    return FormatTime(Field("dt_start").AsDateTime().time()) + " - " + FormatTime(Field("dt_stop").AsDateTime().time());
}

QStringList TfTerm_Harmonogram::ItemLines() const
{
    const int limit = Field("maks_il_wydarzen").AsInt();
    QStringList lines{Format("(W/L): %d/%d", std::max(limit - Field("zajete").AsInt(), 0), limit)};
    if (showBookings_ && showBookings_->Value().AsBool())
        lines << Field("rezerwacje").AsString();
    return lines;
}

void TfTerm_Harmonogram::LoadPlannerItems()
{
    if (!planner_)
        return;
    QStringList titles;
    for (int day = 0; day < 7; ++day)
        titles << DayName(weekStart_.addDays(day)) + "\n" + FormatDate(weekStart_.addDays(day));
    planner_->SetDayTitles(titles);

    std::vector<WeekPlanner::Item> items;
    int earliest = kFirstShownMinute;
    const int current = HasRow() ? Field("id_wpisu_grafiku").AsInt() : 0;
    dsetMain.DisableControls();
    for (dsetMain.First(); !dsetMain.Eof(); dsetMain.Next()) {
        const QDateTime start = Field("dt_start").AsDateTime();
        const QDateTime stop = Field("dt_stop").AsDateTime();
        const int id = Field("id_wpisu_grafiku").AsInt();
        earliest = std::min(earliest, MinuteOfDay(start.time()));
        items.push_back({.id = id,
                         .day = start.date().dayOfWeek() - 1,
                         .start = MinuteOfDay(start.time()),
                         .end = stop.date() > start.date() ? kMinutesPerDay : MinuteOfDay(stop.time()),
                         .caption = ItemCaption(),
                         .lines = ItemLines()});
    }
    if (current == 0 || !dsetMain.Locate("id_wpisu_grafiku", current))
        dsetMain.First();
    dsetMain.EnableControls();
    planner_->SetItems(std::move(items));
    planner_->Select(HasRow() ? Field("id_wpisu_grafiku").AsInt() : 0);
    planner_->ScrollToMinute(earliest);

    const std::optional<db::Row> span = db::FirstRow(R"sql(
        SELECT min(dt_start)::date AS first, max(dt_start)::date AS last FROM ter_wpis_grafik
         WHERE idk_zas = :0 AND pow_niedost IS NULL)sql",
                                                     GetKeyValue(0));
    period_ = !span || (*span)["first"].IsNull()
                  ? QString("(brak)")
                  : Format("od %s do %s", (*span)["first"].AsDate(), (*span)["last"].AsDate());
}

void TfTerm_Harmonogram::StoreItemTimes(int id, int day, int start, int end)
{
    if (!dsetMain.Locate("id_wpisu_grafiku", id))
        return;
    const QDate date = weekStart_.addDays(day);
    const QScopedValueRollback storing(storing_, true);
    dsetMain.Edit();
    Field("r_szablonu_dnia") = DayCode(day + 1);
    Field("dt_start") = AtMinute(date, start);
    Field("dt_stop") = AtMinute(date, end);
    planner_->SetItemText(id, ItemCaption(), ItemLines());
}

void TfTerm_Harmonogram::NormaliseEnd()
{
    const ::Field& stop = Field("dt_stop");
    if (stop.IsNull() || Field("dt_start").IsNull())
        return;
    const QDate day = Field("dt_start").AsDate();
    const QTime time = stop.AsDateTime().time();
    const QDateTime normal = MinuteOfDay(time) == 0 ? QDateTime(day.addDays(1), QTime(0, 0)) : QDateTime(day, time);
    if (stop.AsDateTime() != normal)
        Field("dt_stop") = normal;
}

void TfTerm_Harmonogram::RecomputeLimit()
{
    if (Field("dt_start").IsNull() || Field("dt_stop").IsNull() || Field("sredni_czas_wyd").IsNull())
        return;
    Field("maks_il_wydarzen") = ComputeLimit(Field("dt_start").AsDateTime(), Field("dt_stop").AsDateTime(),
                                             Field("sredni_czas_wyd").AsInt());
    if (!storing_ && planner_ && HasRow()) {
        const int id = Field("id_wpisu_grafiku").AsInt();
        if (const WeekPlanner::Item* item = planner_->FindItem(id)) {
            WeekPlanner::Item moved = *item;
            const QDateTime start = Field("dt_start").AsDateTime();
            const QDateTime stop = Field("dt_stop").AsDateTime();
            std::vector<WeekPlanner::Item> items = planner_->Items();
            for (WeekPlanner::Item& shown : items)
                if (shown.id == id) {
                    shown.start = MinuteOfDay(start.time());
                    shown.end = stop.date() > start.date() ? kMinutesPerDay : MinuteOfDay(stop.time());
                    shown.caption = ItemCaption();
                    shown.lines = ItemLines();
                }
            planner_->SetItems(std::move(items));
        }
    }
}

void TfTerm_Harmonogram::CheckEntry()
{
    Require("dt_start", "Brak godziny początku.");
    Require("dt_stop", "Brak godziny końca.");
    const QDateTime start = Field("dt_start").AsDateTime();
    const QDateTime stop = Field("dt_stop").AsDateTime();
    Refuse(start >= stop, "dt_stop", "Godzina końca musi być większa od godziny początku.");

    const int id = Field("id_wpisu_grafiku").AsInt();
    const QString day = Field("r_szablonu_dnia").AsString();
    const int from = MinuteOfDay(start.time());
    bool overlaps = false;
    for (const DataRow other : dsetMain)
        if (other["id_wpisu_grafiku"].AsInt() != id && other["r_szablonu_dnia"] == day &&
            other["r_szablonu_dnia"] != kBlockDay) {
            const int otherFrom = MinuteOfDay(other["dt_start"].AsDateTime().time());
            const int otherTo = EndMinuteOfDay(other["dt_stop"].AsDateTime().time());
            overlaps = overlaps || (otherFrom <= from && otherTo > from);
        }
    Refuse(overlaps, "dt_start", "Konflikt godzin wpisu.");

    Require("sredni_czas_wyd", "Brak średniego czasu wizyty.");
    Refuse(Field("sredni_czas_wyd").AsInt() < 1 || Field("sredni_czas_wyd").AsInt() > kMaxWindowValue,
           "sredni_czas_wyd", "Średni czas wizyty musi się zawierać w przedziale [1 - 99].");
    Require("id_r_wyd", "Brak komórki organizacyjnej.");
    Require("maks_il_wydarzen", "Brak limitu liczby rezerwacji.");
    Refuse(Field("maks_il_wydarzen").AsInt() < 1 || Field("maks_il_wydarzen").AsInt() > kMaxWindowValue,
           "maks_il_wydarzen", "Limit liczby rezerwacji musi się zawierać w przedziale [1 - 99].");
    Require("idk_zas_miejsca", "Brak zasobu miejsca.");
    const int computed = ComputeLimit(start, stop, Field("sredni_czas_wyd").AsInt());
    if (Field("maks_il_wydarzen").AsInt() != computed &&
        TMessageBox::Question("Limit liczby rezerwacji jest różny od wartości wynikającej ze średniego czasu "
                              "wizyty.\r\n\r\nUstawić automatycznie limit?"))
        Field("maks_il_wydarzen") = computed;
}

void TfTerm_Harmonogram::ConfirmBookingsLeftOutside()
{
    const QDateTime oldStart = Field("dt_start").OldValue().AsDateTime();
    const QDateTime oldStop = Field("dt_stop").OldValue().AsDateTime();
    const QDateTime start = Field("dt_start").AsDateTime();
    const QDateTime stop = Field("dt_stop").AsDateTime();
    std::vector<Period> vacated;
    if (oldStart.date() != start.date()) {
        vacated.push_back({oldStart, oldStop});
    } else {
        if (start > oldStart)
            vacated.push_back({oldStart, std::min(oldStop, start)});
        if (stop < oldStop)
            vacated.push_back({std::max(oldStart, stop), oldStop});
    }
    const ScheduleScope scope{GetKeyValue(0).AsString(), Field("id_r_wyd").OldValue().AsString(),
                              Field("idk_zas_miejsca").OldValue().AsString()};
    for (const Period& period : vacated)
        if (HasBookingsInPeriod(scope, period)) {
            if (!TMessageBox::Question("Zmiana terminu pozycji harmonogramu spowoduje,\r\nże przynajmniej jedna "
                                       "rezerwacja znajdzie się poza harmonogramem.\r\n\r\nKontynuować?"))
                throw Abort();
            return;
        }
}

void TfTerm_Harmonogram::Validate()
{
    // Only the changed rows: generation may have written limits that the editor would not accept.
    dsetMain.PostIfEditing();
    for (Dataset& row : Walk(dsetMain))
        if (row.UpdateStatus() == RowStatus::Modified)
            CheckEntry();
    for (Dataset& row : Walk(dsetMain))
        if (row.UpdateStatus() == RowStatus::Modified)
            ConfirmBookingsLeftOutside();
}

void TfTerm_Harmonogram::ActCancelExecute()
{
    TfABFDSetsDlg::ActCancelExecute();
    LoadPlannerItems();
}

void TfTerm_Harmonogram::ActDeleteExecute()
{
    if (!HasRow() || Field("r_szablonu_dnia") == kBlockDay)
        return;
    const Period time{Field("dt_start").AsDateTime(), Field("dt_stop").AsDateTime()};
    const bool booked = HasBookingsInPeriod({GetKeyValue(0).AsString()}, time);
    if (!TMessageBox::Question(booked ? "W wybranym terminie istnieją zaplanowane rezerwacje.\r\n\r\nCzy na pewno usunąć?"
                                      : "Czy na pewno usunąć wskazany termin?"))
        return;
    try {
        DeleteScheduleEntry(Field("id_wpisu_grafiku").AsInt());
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć terminu.", "Błąd");
    }
    PostRefresh();
}

bool TfTerm_Harmonogram::IsActivityCallEnabled(int code)
{
    if (code == call::kDelete)
        return HasRow() && Field("r_szablonu_dnia") != kBlockDay && Browsing();
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

TStructuredData TfTerm_Harmonogram::GetSelectionData()
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    if (GetKeyValue(0).HasValue())
        selection.Put("ter_wpis_grafik/idk_zas", GetKeyValue(0));
    if (date_ && date_->Date().isValid()) {
        selection.Put("ter_wpis_grafik/dt_pocz", weekStart_);
        selection.Put("ter_wpis_grafik/dt_konc", weekStart_.addDays(6));
    }
    if (HasRow())
        selection.Put("ter_grwp_rwyd/id_r_wyd", Field("id_r_wyd"));
    return selection;
}
