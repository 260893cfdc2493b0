#include "scheduling/forms/slots/free_slots.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/ui/theme.h"
#include "platform/values/clock.h"
#include "scheduling/forms/slots/month_colours.h"
#include "scheduling/logic/availability.h"
#include "scheduling/logic/schedule_scope.h"

using namespace ui;

namespace {

constexpr auto kResource = "g.idk_zas__EQ";
constexpr auto kVisitType = "r.id_r_wyd__EQ";
constexpr auto kPlace = "g.idk_zas_miejsca__EQ";

/// The shape of the list; its rows come from the grouped windows.
constexpr auto kDays = R"sql(
    SELECT NULL::date AS data, NULL::text AS dzien, NULL::integer AS limit, NULL::integer AS wolne,
           NULL::text AS czy_nfz, NULL::text AS idk_zas, NULL::text AS id_r_wyd, NULL::text AS idk_zas_miejsca
     WHERE false)sql";

QString ShortDayName(QDate day)
{
    static const QStringList names{"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"};
    return names[day.dayOfWeek() - 1];
}

} // namespace

void TfTerm_WolneTerminy::Build()
{
    SetCaption("Wolne terminy");
    Query(kDays);
    Selects({"ter_wydarzenie/dt_pocz", "ter_wydarzenie/idk_zas", "ter_r_wydarz/id_r_wyd",
             "ter_wydarzenie/idk_zas_miejsca"});
    filterOnTop = true;
    SetFilter(FilterPanel());

    Action& first = AddAction("&Pierwszy wolny", [this] { GoToFree(false); }).EnabledWhen([this] { return HasRow(); });
    Action& next = AddAction("&Następny wolny", [this] { GoToFree(true); }).EnabledWhen([this] { return HasRow(); });
    ActChoice.EnabledWhen([this] { return HasRow(); });
    const auto move = [this](const char* caption, const char* hint, int days, int months) {
        return Button{caption, [=, this] { MovePeriod(days, months); }}.Hint(hint).Stretch();
    };
    SetContent(Split{
        Column{
            Grid{
                {"data", 11, "Data"},
                {"dzien", 5, "Dzień"},
                {"limit", 6, "Limit"},
                {"wolne", 6, "Wolne"},
                {"czy_nfz", 5, "NFZ", Tick{"1", "0"}},
                {"idk_zas", 24, "Personel", "QOLT&ZASOB^OSO"},
                {"id_r_wyd", 24, "Komórka", "QOLT&TER_R_WYDARZ"},
                {"idk_zas_miejsca", 16, "Miejsce", "QOLT&ZASOB^MIE"},
            }
                .Tint(theme::kDisabledText, [](const DataRow& row) { return row["wolne"].AsInt() == 0; })
                .WhenEmpty("Brak wolnych terminów w wybranym okresie")
                .OnActivate(ActChoice)
                .Stretch(),
            Row{Button{ActChoice}.Primary(), Button{first}, Button{next}, Spacer{}},
        }
            .Stretch(2), // the list needs its columns; the calendar keeps its own size in less
        Column{
            Row{move("<<", "Poprzedni miesiąc", 0, -1), move("<", "Poprzedni tydzień", -7, 0),
                move(">", "Następny tydzień", 7, 0), move(">>", "Następny miesiąc", 0, 1)},
            Custom<MonthCalendar>().As(calendar_),
            TKalendarz::Legend(),
            Spacer{},
        },
    });

    calendar_->onDayChosen = [this](QDate day) {
        const int length = int(Filter("data_od").AsDate().daysTo(Filter("data_do").AsDate()));
        SetPeriod(day, day.addDays(std::max(length, 0)));
    };
    calendar_->onMonthChanged = [this] { ColourCalendar(); };
    SetPeriod(Today(), Today().addDays(7));
    Filter("pora") = "0";
    Filter("tylko_wolne") = true;
    Filter("domowe") = false;
    Filter("czy_nfz") = false;
    ApplyFilter();
}

Element TfTerm_WolneTerminy::FilterPanel()
{
    const ListItems times{{"dowolne", "0"}, {"poranne", "1"}, {"popołudniowe", "2"}};
    return Column{
        Row{
            "Personel:",
            Lookup{kResource, "QOLT&ZASOB^OSO"}.Width(24),
            "Komórka:",
            Lookup{kVisitType, "QOLT&TER_R_WYDARZ"}.Width(24),
            "Miejsce:",
            Lookup{kPlace, "QOLT&ZASOB^MIE"}.Width(16).OnChange([this] { PlaceChanged(); }),
        },
        Row{
            "Od:",
            Date{"data_od"}.OnChange([this] {
                if (Filter("data_od").IsNull())
                    Filter("data_od") = Today();
                calendar_->SetDate(Filter("data_od").AsDate());
            }),
            "Do:",
            Date{"data_do"}.OnChange([this] {
                if (Filter("data_do").IsNull())
                    Filter("data_do") = Today();
            }),
            Group{" Pora wizyty ", Radio{"pora", times}.Columns(3)},
            Check{"tylko_wolne", "Tylko wolne"},
            Check{"domowe", "Domowe"}.OnChange([this] { HomeVisitsChanged(); }),
            Check{"czy_nfz", "W ramach kontraktu NFZ"},
        },
    };
}

void TfTerm_WolneTerminy::IntActInitiateExecute()
{
    TfABFDSetsBrw::IntActInitiateExecute();
    const char* fields[] = {kResource, kVisitType, kPlace};
    for (int key = 0; key < 3; ++key)
        if (!GetKeyValue(key).IsBlank())
            Filter(fields[key]) = GetKeyValue(key);
    Filter("domowe") = Filter(kPlace) == kHomePlace;
}

void TfTerm_WolneTerminy::SetPeriod(QDate first, QDate last)
{
    Filter("data_od") = first;
    Filter("data_do") = last;
    calendar_->SetDate(first);
    if (HasStarted())
        ApplyFilter();
}

void TfTerm_WolneTerminy::MovePeriod(int days, int months)
{
    const QDate first = Filter("data_od").IsNull() ? Today() : Filter("data_od").AsDate();
    const QDate last = Filter("data_do").IsNull() ? Today() : Filter("data_do").AsDate();
    SetPeriod(first.addDays(days).addMonths(months), last.addDays(days).addMonths(months));
}

void TfTerm_WolneTerminy::PlaceChanged()
{
    Filter("domowe") = Filter(kPlace) == kHomePlace;
}

void TfTerm_WolneTerminy::HomeVisitsChanged()
{
    if (Filter("domowe").AsBool())
        Filter(kPlace) = kHomePlace;
    else if (Filter(kPlace) == kHomePlace)
        Filter(kPlace).Clear();
}

void TfTerm_WolneTerminy::datamgrMainOpenData()
{
    const QDate today = Today();
    const FreeDaysFilter filter{
        .scope = {Filter(kResource).AsString(), Filter(kVisitType).AsString(), Filter(kPlace).AsString()},
        .first = Filter("data_od").IsNull() ? today : Filter("data_od").AsDate(),
        .last = Filter("data_do").IsNull() ? today : Filter("data_do").AsDate(),
        .timeOfDay = static_cast<TimeOfDay>(Filter("pora").AsInt()),
        .freeOnly = Filter("tylko_wolne").AsBool(),
        .nfzOnly = Filter("czy_nfz").AsBool(),
    };
    dsetMain.Open(kDays);
    dsetMain.DisableControls();
    for (const FreeDay& day : FindFreeDays(filter))
        dsetMain.AppendRow({{"data", day.day},
                            {"dzien", ShortDayName(day.day)},
                            {"limit", day.limit},
                            {"wolne", day.Free()},
                            {"czy_nfz", day.nfzPayer ? "1" : "0"},
                            {"idk_zas", day.scope.resource},
                            {"id_r_wyd", day.scope.visitType},
                            {"idk_zas_miejsca", day.scope.place}});
    dsetMain.MergeChangeLog();
    dsetMain.First();
    dsetMain.EnableControls();
    ColourCalendar();
}

void TfTerm_WolneTerminy::ColourCalendar()
{
    const Coloured wanted{calendar_->Month(), Filter(kResource).AsString(), Filter(kVisitType).AsString(),
                          Filter(kPlace).AsString()};
    if (wanted == coloured_)
        return;
    coloured_ = wanted;
    TKalendarz::ColourMonth(*calendar_, {wanted.resource, wanted.visitType, wanted.place});
}

void TfTerm_WolneTerminy::GoToFree(bool onwards)
{
    const auto found = [onwards](const DataRow& row) {
        return onwards ? row["limit"].AsInt() >= 1 : row["wolne"].AsInt() > 0;
    };
    dsetMain.DisableControls();
    if (!onwards)
        dsetMain.First();
    else
        dsetMain.Next();
    while (!dsetMain.Eof() && !found(DataRow(dsetMain, dsetMain.GetBookmark())))
        dsetMain.Next();
    if (dsetMain.Eof())
        dsetMain.Last();
    dsetMain.EnableControls();
}

void TfTerm_WolneTerminy::ActChoiceExecute()
{
    if (!HasRow())
        return;
    if (Field("wolne").AsInt() == 0 &&
        !TMessageBox::Question("W wybranym terminie brak wolnych slotów (limit = 0).\r\n\r\nKontynuować?"))
        return;
    TStructuredData slot = TStructuredData::CreateRecord("termin", {{"data", Field("data")},
                                                                     {"personel", Field("idk_zas")},
                                                                     {"komorka", Field("id_r_wyd")},
                                                                     {"miejsce", Field("idk_zas_miejsca")}});
    if (HasFlow() && Flow().ActivityOf(*this)) {
        Flow().FinishActivity(std::move(slot));
        return;
    }
    resultValue = Field("data");
    TfABFDSetsBrw::ActChoiceExecute();
}
