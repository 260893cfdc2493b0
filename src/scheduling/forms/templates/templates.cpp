/*
 * Edits one weekly work template and lists the templates of a chosen resource. The editor keeps
 * the header in dsetMain and the windows in entries_, while the week planner draws its own copy of
 * the windows; id_sz_wpisu_graf ties a row to its drawn item, so a change has to reach both.
 * LoadPlannerItems redraws the planner from the rows, and the planner's callbacks write the user's
 * changes back to them. For saving, Correct copies the header's values into the windows, and
 * WriteVisitTypes stores the visit type beside them.
 */
#include "scheduling/forms/templates/templates.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/planner/week_planner.h"
#include "platform/values/clock.h"
#include "scheduling/forms/schedules/activities.h"
#include "scheduling/forms/templates/activities.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/schedule_scope.h"
#include "scheduling/logic/schedules.h"

#include <QScrollBar>

using namespace ui;
using namespace TPF_Rezerwacje_FunDod;

namespace {

// The planner opens at 07:00, minute 420, unless a window starts earlier.
constexpr int kFirstShownMinute = 7 * 60;
constexpr auto kMinutesMessage = "Średni czas wizyty musi się zawierać w przedziale 1 - 99.";

// An end of 00:00 counts as minute 1440 and not as 0, so that a window up to midnight keeps a
// positive length.
int EndMinute(const Variant& stop)
{
    return EndMinuteOfDay(stop.AsTime());
}

} // namespace

int TfTerm_SzablonHarm::EntryCapacity(QTime start, QTime stop, int average)
{
    // There is nothing to divide by without an average, so the window gets the upper limit.
    if (average == 0)
        return kMaxWindowValue;
    // The leading :: is needed, because this member hides the free function of the same name,
    // which takes minutes. A window from 08:00 to 10:00 passes 120 minutes, and with an average of
    // 15 that makes 8 visits.
    return ::EntryCapacity(EndMinuteOfDay(stop) - MinuteOfDay(start), average);
}

void TfTerm_SzablonHarm::Build()
{
    SetCaption("Dane szablonu");
    // The visit type, place, payer and average are stored with the windows and not in
    // ter_sz_grafik, so the header shows those of the window with the lowest id. LEFT JOIN ... ON
    // true keeps a template that has no windows yet.
    Query(R"sql(
        SELECT g.id_sz_grafiku, g.nazwa, g.st_aktual, g.d_pocz_obow, g.d_konc_obow, g.idk_zas, e.idk_zas_miejsca,
               e.id_r_wyd, e.czy_platnik_nfz, e.sredni_czas_wyd
          FROM ter_sz_grafik g
          LEFT JOIN LATERAL (SELECT w.idk_zas_miejsca, r.id_r_wyd, w.czy_platnik_nfz, w.sredni_czas_wyd
                               FROM ter_sz_grafwpis w JOIN ter_szgrwp_rwyd r USING (id_sz_wpisu_graf)
                              WHERE w.id_sz_grafiku = g.id_sz_grafiku
                              ORDER BY w.id_sz_wpisu_graf LIMIT 1) e ON true
         WHERE g.id_sz_grafiku = :id)sql")
        .Link("id", Key{0})
        .Id("id_sz_grafiku", "ter_seq")
        .Table("ter_sz_grafik")
        .UpdateByKey("id_sz_grafiku");
    // The join would repeat a window for each of its visit types. WriteVisitTypes leaves one type
    // per window, and that keeps id_sz_wpisu_graf unique among these rows.
    Query(entries_, R"sql(
        SELECT w.id_sz_grafiku, w.id_sz_wpisu_graf, w.r_szablonu_dnia, w.g_start, w.g_stop, w.czy_platnik_nfz,
               w.sredni_czas_wyd, w.maks_il_wydarzen, w.status_dost, w.idk_zas_miejsca, r.id_r_wyd
          FROM ter_sz_grafwpis w LEFT JOIN ter_szgrwp_rwyd r USING (id_sz_wpisu_graf)
         WHERE w.id_sz_grafiku = :id
         ORDER BY w.r_szablonu_dnia, w.g_start)sql")
        .Link("id", "id_sz_grafiku", "id_sz_grafiku")
        .Id("id_sz_wpisu_graf", "ter_seq")
        .Table("ter_sz_grafwpis")
        .UpdateByKey("id_sz_wpisu_graf");
    Selects({"ter_sz_grafik/idk_zas", "ter_sz_grafik/d_pocz_obow", "ter_sz_grafik/id_sz_grafiku"});

    Field("idk_zas").onChange = [this] { StaffChanged(); };
    Field("id_r_wyd").onChange = [this] { VisitTypeChanged(); };
    // An empty value passes here, because Validate asks for the field separately.
    Field("sredni_czas_wyd").onValidate = [](::Field& typed) {
        if (!typed.IsNull() && (typed.AsInt() < 1 || typed.AsInt() > kMaxWindowValue))
            throw Error(kMinutesMessage);
    };
    entries_.afterOpen = [this](Dataset&) { LoadPlannerItems(); };
    // The visit types come after the records, since WriteVisitTypes selects the windows from the
    // table and would miss new ones that are not there yet. Both steps run in one Atomically call,
    // so that windows are not kept without their types.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            datamgrMain.DoApplyData();
            WriteVisitTypes();
        });
    };

    // Layout() fills planner_ and unit_, so it has to run before the callbacks below are set.
    SetContent(Layout());
    planner_->onCellDoubleClicked = [this](int day, int minute) { AddEntryAt(day, minute); };
    // Moves the dataset to the window that is marked in the planner, so that both have the same
    // current window.
    planner_->onSelect = [this](int id) { entries_.Locate("id_sz_wpisu_graf", id); };
    planner_->onItemChanged = [this](const WeekPlanner::Item& item) {
        StoreItemTimes(item.id, item.day, item.start, item.end);
    };
    // The id is ignored because RemoveEntry asks the planner for its selection.
    planner_->onDeleteKey = [this](int) { RemoveEntry(); };
    planner_->SetDayTitles({"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"});
    planner_->setToolTip("Kliknij dwa razy, aby dodać slot czasowy");
    SetPreferredSize(1000, 620);
}

Element TfTerm_SzablonHarm::Layout()
{
    const auto editing = [this] { return GetOperations().HasAny(Op::New | Op::Edit) && HasRow(); };
    // Copying replaces all windows, and it is offered for a new template only.
    Action& copy = AddAction("Kopiuj z...", [this] { CopyTemplate(); }).Icon("edit-copy").EnabledWhen([this] {
        return IsInserting();
    });
    Action& add = AddAction("Dodaj", [this] { FindFreeCellAndAdd(); }).Icon("list-add").EnabledWhen(editing);
    // The condition is asked after Layout() has returned, so it holds its own copy of `editing`
    // instead of a reference to a local.
    Action& remove = AddAction("Usuń", [this] { RemoveEntry(); }).Icon("list-remove").EnabledWhen([=, this] {
        return editing() && planner_->Selected() != 0;
    });
    // LoadPlannerItems picks "10" and "15" by value, so these two have to stay in the list.
    const ListItems units{{"60 min.", "60"}, {"30 min.", "30"}, {"15 min.", "15"}, {"10 min.", "10"}};
    return Column{
        Form{
            {"Personel:", Lookup{"idk_zas", "QOLT&ZASOB^OSO"}.Required(), "Komórka org:",
             Lookup{"id_r_wyd", "QOLT&TER_R_WYDARZ"}.Required()},
            {"Miejsce:", Lookup{"idk_zas_miejsca", "QOLT&ZASOB^MIE"}.Required(), "Nazwa szablonu:",
             Text{"nazwa"}.Required()},
            {"Średni czas wizyty:", Row{Number{"sredni_czas_wyd"}.Width(4).Required(), "min.", Spacer{}},
             "Okres obow.:",
             Row{"od", Date{"d_pocz_obow"}.Required(), "do", Date{"d_konc_obow"}.Required(),
                 Check{"st_aktual", "Czy aktualny"}.Values("A", "N"),
                 Check{"czy_platnik_nfz", "Czy NFZ"}.Values("1", "0"), Spacer{}}},
        },
        Row{Button{copy}, Button{add}, Button{remove}, Spacer{}, "Jednostka:",
            Choice{{}, units}.As(unit_).Initial("30").OnChange([this] { ApplyDisplayUnit(); })},
        Custom<WeekPlanner>(WeekPlanner::DaysAs::Rows).As(planner_).Stretch(),
    };
}

// The resource in key 1 becomes the staff member or the place, depending on the kind in key 2; any
// other kind leaves both fields empty for the user to fill in.
void TfTerm_SzablonHarm::InitNewRecord()
{
    const QString kind = GetKeyValue(2).AsString();
    if (kind == "OSO")
        Field("idk_zas") = GetKeyValue(1);
    else if (kind == "MIE")
        Field("idk_zas_miejsca") = GetKeyValue(1);
    dsetMain.Set({{"d_pocz_obow", Today()}, {"czy_platnik_nfz", "1"}, {"st_aktual", "A"}});
    // With no windows entered yet, this clears the planner and scrolls it to 07:00.
    LoadPlannerItems();
}

// Proposes the name of the staff member as the template's name. A name that is already there
// stays, also when the staff member changes later.
void TfTerm_SzablonHarm::StaffChanged()
{
    if (!Field("idk_zas").IsBlank() && Field("nazwa").IsBlank())
        Field("nazwa") = Slu().GetItemName("QOLT&ZASOB^OSO", Field("idk_zas").AsString());
}

// Proposes the visit type's okr_rez_typo as the average, again without replacing a value that is
// already there.
void TfTerm_SzablonHarm::VisitTypeChanged()
{
    if (!Field("id_r_wyd").IsBlank() && Field("sredni_czas_wyd").IsNull())
        Field("sredni_czas_wyd") =
            db::Scalar(R"sql(SELECT okr_rez_typo FROM ter_r_wydarz WHERE id_r_wyd = :0)sql", Field("id_r_wyd"));
}

// Adds a window one planner unit long to the dataset and to the planner. `day` counts from 0 for
// Monday, whereas the day codes count from 1, hence the day + 1.
void TfTerm_SzablonHarm::AddEntryAt(int day, int minute)
{
    // A double click on a cell arrives in any mode of the form, so the right to edit is checked
    // here and not just on the "Dodaj" action.
    if (!GetOperations().HasAny(Op::New | Op::Edit))
        return;
    SlaveAutoEdit();
    // The id is drawn from the sequence now and not on saving, because the planner item needs it
    // at once to be matched with its row.
    const int id = db::NextId("ter_seq");
    // A window may not run past midnight: a start at 1410 (23:30) with a unit of 60 would end at
    // 1470 and is cut to 1440.
    const int end = std::min(minute + planner_->Unit(), kMinutesPerDay);
    entries_.AppendRow({{"id_sz_wpisu_graf", id},
                        {"r_szablonu_dnia", DayCode(day + 1)},
                        {"g_start", TimeOfMinute(minute)},
                        {"g_stop", TimeOfMinute(end)}});
    planner_->AddItem({.id = id, .day = day, .start = minute, .end = end,
                       .caption = TimeOfMinute(minute).toString("HH:mm") + " - " + TimeOfMinute(end).toString("HH:mm")});
    planner_->Select(id);
}

void TfTerm_SzablonHarm::FindFreeCellAndAdd()
{
    const auto [shownFrom, shownTo] = planner_->VisibleMinutes();
    // The hours in sight are tried first, then those above them, then those below. With 07:00 to
    // 18:00 in sight the passes are 420-1080, 0-420 and 1080-1440. Within a pass the days go from
    // Monday to Sunday, so a late free cell on Monday wins over an early one on Tuesday. If all
    // three passes fail, nothing is added.
    const std::pair<int, int> passes[] = {{shownFrom, shownTo}, {0, shownFrom}, {shownTo, kMinutesPerDay}};
    for (const auto& [from, to] : passes)
        for (int day = 0; day < 7; ++day)
            if (const std::optional<int> cell = planner_->FreeCell(day, from, to)) {
                AddEntryAt(day, *cell);
                // The planner scrolls only when the new window would otherwise lie out of sight.
                if (*cell < shownFrom || *cell >= shownTo)
                    planner_->ScrollToMinute(*cell);
                return;
            }
}

void TfTerm_SzablonHarm::RemoveEntry()
{
    const int id = planner_->Selected();
    // The Delete key comes here without passing the conditions of the "Usuń" action, so the
    // selection and the right to edit are tested again. An id of 0 means that nothing is selected.
    if (id == 0 || !GetOperations().HasAny(Op::New | Op::Edit))
        return;
    // Delete() below removes the current row, so the method must stop if the selected window
    // cannot be made current; otherwise another window would be lost. The search is skipped when
    // the dataset already stands on it.
    if (entries_["id_sz_wpisu_graf"].AsInt() != id && !entries_.Locate("id_sz_wpisu_graf", id))
        return;
    SlaveAutoEdit();
    entries_.Delete();
    planner_->RemoveItem(id);
}

// Takes over the times of an item that was changed in the planner. The item itself is already in
// its new place, so apart from the row only its caption has to be renewed.
void TfTerm_SzablonHarm::StoreItemTimes(int id, int day, int start, int end)
{
    if (!entries_.Locate("id_sz_wpisu_graf", id))
        return;
    SlaveAutoEdit();
    entries_.Set({{"r_szablonu_dnia", DayCode(day + 1)}, {"g_start", TimeOfMinute(start)}, {"g_stop", TimeOfMinute(end)}});
    entries_.Post();
    planner_->SetItemText(id, TimeOfMinute(start).toString("HH:mm") + " - " + TimeOfMinute(end).toString("HH:mm"), {});
}

void TfTerm_SzablonHarm::CopyTemplate()
{
    const std::optional<TDictItem> source = Slu().ChooseItem("QOLT&TER_SZABLON");
    if (!source)
        return;
    // The question is asked only when there are windows to lose.
    if (!entries_.IsEmpty() &&
        !TMessageBox::Question("Kopiowanie szablonu spowoduje utratę dotychczas wprowadzonych danych.\r\n\r\nKontynuować?"))
        return;
    SlaveAutoEdit();
    entries_.DeleteAll();
    bool first = true;
    // nextval gives each copied window an id of its own, so that the source template keeps its
    // rows. The order by id matches the header query in Build, which also takes its values from
    // the window with the lowest id.
    for (const db::Row& entry : db::Rows(R"sql(
             SELECT czy_platnik_nfz, g_start, g_stop, r_szablonu_dnia, sredni_czas_wyd, nextval('ter_seq') AS id
               FROM ter_sz_grafwpis WHERE id_sz_grafiku = :0 ORDER BY id_sz_wpisu_graf)sql",
                                         source->code)) {
        // True for the first row alone: its payer and average go into the header. The visit type
        // and the place are not copied; Correct puts the header's own values into the windows.
        if (std::exchange(first, false))
            dsetMain.Set({{"czy_platnik_nfz", entry["czy_platnik_nfz"]}, {"sredni_czas_wyd", entry["sredni_czas_wyd"]}});
        entries_.AppendRow({{"id_sz_wpisu_graf", entry["id"]},
                            {"r_szablonu_dnia", entry["r_szablonu_dnia"]},
                            {"g_start", entry["g_start"]},
                            {"g_stop", entry["g_stop"]},
                            {"czy_platnik_nfz", entry["czy_platnik_nfz"]},
                            {"sredni_czas_wyd", entry["sredni_czas_wyd"]}});
    }
    LoadPlannerItems();
}

void TfTerm_SzablonHarm::LoadPlannerItems()
{
    // The dataset's afterOpen is set before Layout() has created the planner, so a call may come
    // while there is nothing to draw on.
    if (!planner_)
        return;
    std::vector<WeekPlanner::Item> items;
    int earliest = kFirstShownMinute;
    bool quarters = false;
    bool fine = false;
    for (const DataRow entry : entries_) {
        const int day = DayCodeIndex(entry["r_szablonu_dnia"].AsString());
        // A code that stands for no day of the week has index 0, and its window is not drawn.
        // Valid codes start at 1, hence the day - 1 below.
        if (day == 0)
            continue;
        const int start = MinuteOfDay(entry["g_start"].AsTime());
        const int end = EndMinute(entry["g_stop"]);
        earliest = std::min(earliest, start);
        // Finds out how fine a grid the windows need. A time of 08:15 (495) divides by 15 but not
        // by 30 and asks for quarters; 08:20 (500) does not divide by 15 and asks for the fine
        // grid; 08:30 (510) asks for neither.
        for (const int minute : {start, end % kMinutesPerDay}) {
            quarters = quarters || (minute % 15 == 0 && minute % 30 != 0);
            fine = fine || minute % 15 != 0;
        }
        items.push_back({.id = entry["id_sz_wpisu_graf"].AsInt(),
                         .day = day - 1,
                         .start = start,
                         .end = end,
                         .caption = entry["g_start"].AsTime().toString("HH:mm") + " - " +
                                    entry["g_stop"].AsTime().toString("HH:mm")});
    }
    planner_->SetItems(std::move(items));
    // The fine grid goes before quarters when the windows ask for both. If they ask for neither,
    // the unit chosen so far stays.
    if (fine)
        unit_->SetValue("10");
    else if (quarters)
        unit_->SetValue("15");
    ApplyDisplayUnit();
    // Scrolls to the first window when it starts before 07:00, otherwise to 07:00.
    planner_->ScrollToMinute(earliest);
}

void TfTerm_SzablonHarm::ApplyDisplayUnit()
{
    planner_->SetUnit(unit_->Value().AsInt());
}

bool TfTerm_SzablonHarm::CheckEntryOverlap()
{
    // The rows are gathered first, so that the two nested loops do not both walk the dataset
    // itself.
    std::vector<DataRow> rows;
    for (const DataRow entry : entries_)
        rows.push_back(entry);
    // Each pair is tried both ways round, so it is enough to ask whether one window starts inside
    // the other. With 08:00-10:00 and 09:00-11:00, the start 540 lies between 480 and 600, which
    // is a conflict. With 08:00-10:00 and 10:00-12:00, the end 600 is not greater than the start
    // 600, so windows that touch are allowed.
    for (const DataRow& entry : rows)
        for (const DataRow& other : rows)
            if (other.GetBookmark() != entry.GetBookmark() && other["r_szablonu_dnia"] == entry["r_szablonu_dnia"]) {
                const int start = MinuteOfDay(entry["g_start"].AsTime());
                if (MinuteOfDay(other["g_start"].AsTime()) <= start && EndMinute(other["g_stop"]) > start)
                    return true;
            }
    return false;
}

void TfTerm_SzablonHarm::Validate()
{
    Require("idk_zas", "Brak zasobu personelu.");
    Require("id_r_wyd", "Brak komórki organizacyjnej.");
    Require("idk_zas_miejsca", "Brak zasobu miejsca.");
    Refuse(Field("idk_zas") == kOfficeResource && IsSharedPlace(Field("idk_zas_miejsca").AsString()),
           "idk_zas_miejsca",
           "Dla zasobu personelu [GABINET] zasób miejsca nie może przyjąć wartości [PRZYCHODNIA] ani [WDOMU].");
    Require("nazwa", "Brak nazwy szablonu.");
    Require("sredni_czas_wyd", "Brak średniego czasu wizyty.");
    // VisitTypeChanged and CopyTemplate can also set the average without anyone typing it, so the
    // range is checked here for a value from any source.
    Refuse(Field("sredni_czas_wyd").AsInt() < 1 || Field("sredni_czas_wyd").AsInt() > kMaxWindowValue,
           "sredni_czas_wyd", kMinutesMessage);
    Require("d_pocz_obow", "Brak daty początku obowiązywania szablonu.");
    Require("d_konc_obow", "Brak daty końca obowiązaywania szablonu.");
    // Equal dates pass, which gives a template that is valid for one day.
    Refuse(Field("d_pocz_obow").AsDate() > Field("d_konc_obow").AsDate(), "d_konc_obow",
           "Data końca obowiązywania szablonu nie może być mniejsza od daty początku obowiązywania.");
    Refuse(entries_.IsEmpty(), "Brak określonych przedziałów czasowych.");
    Refuse(CheckEntryOverlap(), "Konflikt godzin wpisów szablonu.");
}

// Brings the windows in line with the header. The average, payer, place and visit type are edited
// once in the header but stored with the windows, so any differing values that the windows had are
// overwritten.
void TfTerm_SzablonHarm::Correct()
{
    const int average = Field("sredni_czas_wyd").AsInt();
    datamgrMain.ForEachRecord(entries_, [&](Dataset& entry) {
        entry.Edit();
        // Rows added by AddEntryAt or CopyTemplate get their id_sz_grafiku here. The limit of
        // visits is worked out again from the window's times: 08:00 to 12:00 with an average of 20
        // gives 240 / 20 = 12.
        entry.Set({{"id_sz_grafiku", Field("id_sz_grafiku")},
                   {"sredni_czas_wyd", average},
                   {"czy_platnik_nfz", Field("czy_platnik_nfz")},
                   {"status_dost", Field("st_aktual")},
                   {"id_r_wyd", Field("id_r_wyd")},
                   {"idk_zas_miejsca", Field("idk_zas_miejsca")},
                   {"maks_il_wydarzen",
                    EntryCapacity(entry["g_start"].AsTime(), entry["g_stop"].AsTime(), average)}});
        entry.Post();
    });
}

/// Every window of the template serves the visit type of its header, and that one alone.
void TfTerm_SzablonHarm::WriteVisitTypes()
{
    const int id = Field("id_sz_grafiku").AsInt();
    // Removes just the types that differ from the header's, so rows that already match stay as
    // they are.
    db::Execute(R"sql(
        DELETE FROM ter_szgrwp_rwyd r USING ter_sz_grafwpis w
         WHERE w.id_sz_wpisu_graf = r.id_sz_wpisu_graf AND w.id_sz_grafiku = :0 AND r.id_r_wyd <> :1)sql",
                id, Field("id_r_wyd"));
    // Goes over all windows of the template, and ON CONFLICT DO NOTHING passes over those that
    // kept their row through the delete above.
    db::Execute(R"sql(
        INSERT INTO ter_szgrwp_rwyd (id_sz_wpisu_graf, encja_r_wyd, id_r_wyd)
        SELECT id_sz_wpisu_graf, 'R_WYD', :1 FROM ter_sz_grafwpis WHERE id_sz_grafiku = :0
        ON CONFLICT DO NOTHING)sql",
                id, Field("id_r_wyd"));
}

// The dictionaries built on ter_sz_grafik are told of the change, and the planner is drawn again
// from the saved rows.
void TfTerm_SzablonHarm::AfterAccept()
{
    Slu().InvalidateTable("ter_sz_grafik");
    LoadPlannerItems();
}

void TfTerm_SzablonHarm::ActCancelExecute()
{
    // The base class goes first, so that the planner is redrawn from the windows as the cancel
    // leaves them; the other way round it would show the dropped changes.
    TfABFDSetsDlg::ActCancelExecute();
    LoadPlannerItems();
}

// The list

void TfTerm_SzablonyHarm_aux::Build()
{
    SetCaption("Szablony harmonogramu");
    // A template belongs to the resource as its own or through a window that has the resource as
    // its place. EXISTS keeps such a template to a single row however many windows match. The
    // visit type shown is that of the first window that has one. The filter conditions below refer
    // to the alias g, so it has to keep its name.
    Query(R"sql(
        SELECT g.id_sz_grafiku, g.nazwa, g.d_pocz_obow, g.d_konc_obow, g.st_aktual, g.idk_zas, v.id_r_wyd, v.nazwa_kom
          FROM ter_sz_grafik g
          LEFT JOIN LATERAL (SELECT r.id_r_wyd, t.nazwa AS nazwa_kom
                               FROM ter_sz_grafwpis w JOIN ter_szgrwp_rwyd r USING (id_sz_wpisu_graf)
                               JOIN ter_r_wydarz t USING (id_r_wyd)
                              WHERE w.id_sz_grafiku = g.id_sz_grafiku AND r.encja_r_wyd = 'R_WYD'
                              ORDER BY w.id_sz_wpisu_graf LIMIT 1) v ON true
         WHERE (g.idk_zas = :zasob
                OR EXISTS (SELECT 1 FROM ter_sz_grafwpis w JOIN ter_szgrwp_rwyd USING (id_sz_wpisu_graf)
                            WHERE w.id_sz_grafiku = g.id_sz_grafiku AND w.idk_zas_miejsca = :zasob)) --WHERE_COND
         ORDER BY g.d_pocz_obow, g.nazwa)sql")
        .Link("zasob", Key{0});
    // The order sets the key numbers: the resource is key 0 and its kind key 1, as
    // GetSelectionData reads them.
    FollowsSelection({"zasob/idk_zas", "zasob/typ"});
    SetFilter(Fields{
        {"Pokaż szablony ważne na dzień:", Date{"data"}.Where("'#data#' BETWEEN g.d_pocz_obow AND g.d_konc_obow")},
        {"Nazwa szablonu:", Text{"_U_g.nazwa__LIKE"}.UpperCase()},
        Check{"aktualne", "Tylko aktualne"}.Where("g.st_aktual = 'A'"),
    });
    SetContent(Grid{
        {"nazwa", 30, "Nazwa szablonu"},
        {"d_pocz_obow", 13, "Data początku~obowiązywania"},
        {"d_konc_obow", 13, "Data końca~obowiązywania"},
        {"st_aktual", 8, "Czy~aktualny", Tick{"A", "N"}},
        {"id_r_wyd", 12, "Komórka~organizacyjna"},
        {"nazwa_kom", 25, "Nazwa komórki~organizacyjnej"},
    }
                   .Proportional()
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(template_activity::kTemplateData, this);
                   }));
    // The filter is set before it is applied, so the list opens with the current templates that
    // are valid today.
    Filter("data") = Today();
    Filter("aktualne") = true;
    ApplyFilter();
}

// A new template needs just a chosen resource, while its data and the schedule need a row in the
// list. Other codes are left to the base class.
bool TfTerm_SzablonyHarm_aux::IsActivityCallEnabled(int code)
{
    if (code == template_activity::kNewTemplate)
        return GetKeyValue(0).HasValue();
    if (code == template_activity::kTemplateData || code == schedule_activity::kSchedule)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// The names here must match those that the template activities ask for in their Sel values. The
// resource and its kind are given even when the list is empty, which is enough for a new template.
TStructuredData TfTerm_SzablonyHarm_aux::GetSelectionData()
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    selection.Put("ter_sz_grafik/typ", GetKeyValue(1));
    selection.Put("ter_sz_grafik/idk_zas", GetKeyValue(0));
    if (HasRow()) {
        selection.Put("ter_sz_grafik/id_sz_grafiku", Field("id_sz_grafiku"));
        // The template's own resource has a separate name because it can differ from the chosen
        // one: below a place, the list also shows templates of staff who work there.
        selection.Put("ter_sz_grafik/idk_zas_szablonu", Field("idk_zas"));
        selection.Put("ter_sz_grafik/d_pocz_obow", Field("d_pocz_obow"));
    }
    return selection;
}

void TfTerm_SzablonyHarm_aux::LocateAfterTemplateDialog()
{
    const TStructuredData output = Flow().LastFinishedOutput();
    // The last finished activity may have been another one, so any output other than a single
    // id_sz_grafiku is ignored.
    if (!output.IsSimple() || !output.IsNamed("id_sz_grafiku"))
        return;
    // Without an id there is no row to go to, and the list is just read again.
    if (output.GetValue().IsNull())
        RefreshData();
    else
        RefreshAndLocate("id_sz_grafiku", {output.GetValue()});
}

void TfTerm_SzablonyHarm_aux::ActDeleteExecute()
{
    ConfirmDelete();
    // When the database refuses the deletion, the user gets a message and the method ends before
    // the refresh. Exceptions of other types pass through.
    try {
        DeleteWorkTemplate(Field("id_sz_grafiku").AsInt());
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć szablonu.", "Błąd");
        return;
    }
    Slu().InvalidateTable("ter_sz_grafik");
    RefreshData();
}
