/*
 * Two dialogs collect what a schedule printout needs and run the matching report. Both follow the
 * same path: Build lays out the fields and fills them from the keys the caller passed, and Print
 * flushes the focused editor, validates, reads the inputs and executes a report. The first prints
 * a period of one staff member, as a list of windows or as a plan of visits, and then closes. The
 * second prints a day or a week for a person or a place and does not close itself after printing.
 */
#include "scheduling/prints/print_dialogs.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/leaving.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/values/clock.h"
#include "scheduling/logic/days.h"
#include "scheduling/prints/daily_schedule.h"
#include "scheduling/prints/staff_schedule.h"
#include "scheduling/prints/weekly_schedule.h"

using namespace ui;

namespace {
constexpr auto kStaff = "QOLT&ZASOB^OSO";
constexpr auto kVisitTypes = "QOLT&TER_R_WYDARZ";
} // namespace

// The parameter selects the caption, the check boxes and, later, the required fields and the
// report, so the same test on Param() recurs in ValidateInput and Print.
void TfTerm_RapHarmonogram::Build()
{
    const bool plan = Param() == kVisitPlan;
    SetCaption(plan ? "Wydruk planu wizyt" : "Wydruk harmonogramu");
    SetContent(Column{
        Form{
            {"Data:", Row{"od", Date{"od"}, "do", Date{"do"}, Spacer{}}},
            {"Personel:", Lookup{"idk_zas", kStaff}},
            {"Komórka:", Lookup{"id_r_wyd", kVisitTypes}},
        },
        plan ? Element(Group{"Pokaż na wydruku",
                             Column{Check{"godziny", "godziny"}, Check{"nazwiska", "nazwiska pacjentów"},
                                    Check{"szczegoly", "dane szczegółowe pacjenta (pesel, adresy i uwagi)"}}})
             : Element(),
    }
                   .Source(Inputs()));
    Action& print = AddAction("Drukuj (Ctrl-P)", [this] { Print(); }).Icon("document-print").Shortcut("Ctrl+P");
    SetButtons(Row{Spacer{}, Button{print}.Default(), Button{"Wyjście", ModalResult::Cancel}});

    // The position in this array is the number of the key, so reordering it would put the callers'
    // values into the wrong fields. A blank key leaves its input as it is; the first two are
    // reduced to dates.
    const char* fields[] = {"od", "do", "idk_zas", "id_r_wyd"};
    for (int key = 0; key < 4; ++key)
        if (!GetKeyValue(key).IsBlank())
            Input(fields[key]) = key < 2 ? Variant(GetKeyValue(key).AsDate()) : GetKeyValue(key);
    // These inputs have check boxes only in the plan of visits, where they start unticked: unless
    // the user asks for more, the plan has neither times nor patients.
    if (plan)
        for (const char* shown : {"godziny", "nazwiska", "szczegoly"})
            Input(shown) = false;
}

// Returns nothing, so Print relies on Require and Refuse to stop it when a check fails. Both dates
// are required before they are compared; a period of a single day is accepted.
void TfTerm_RapHarmonogram::ValidateInput()
{
    Require(Input("od"), "Brak daty początku.");
    Require(Input("do"), "Brak daty końca.");
    Refuse(Input("do").AsDate() < Input("od").AsDate(), Input("do"), "Data końca nie może być mniejsza od daty początku.");
    Require(Input("idk_zas"), "Brak zasobu personelu.");
    if (Param() == kVisitPlan)
        Require(Input("id_r_wyd"), "Brak komórki organizacyjnej.");
}

void TfTerm_RapHarmonogram::Print()
{
    // Has to come before validation, so that a value still being typed is both checked and
    // printed.
    FlushFocusedEditor();
    ValidateInput();
    const QString visitType = Input("id_r_wyd").AsString();
    const QString staff = Input("idk_zas").AsString();
    const QDate from = Input("od").AsDate();
    // The reports take the end as the first day no longer printed: with 7 March in the field, they
    // get 8 March, and bookings of the whole of 7 March are included.
    const QDate end = Input("do").AsDate().addDays(1);
    if (Param() == kVisitPlan)
        TfTerm_RapHarmonogram_T101({.details = Input("szczegoly").AsBool(),
                                    .names = Input("nazwiska").AsBool(),
                                    .times = Input("godziny").AsBool()},
                                   visitType, staff, from, end)
            .Execute();
    else
        TfTerm_RapHarmonogram_T100(visitType, staff, from, end).Execute();
    Close(ModalResult::Ok);
}

// The keys are the staff, the visit type, the place and the day, in that order; the day goes to
// the calendar and not to an input.
void TfTerm_ParGrafik::Build()
{
    SetCaption("Raport zaplanowanych wizyt");
    const ListItems reports{{"dzienny w pionie", "0"}, {"dzienny w poziomie", "1"}, {"tygodniowy", "2"}};
    SetContent(Row{
        Column{Custom<MonthCalendar>().As(calendar_), Spacer{}},
        Column{
            Form{
                {"Personel:", Lookup{"idk_zas", kStaff}},
                {"Komórka org.:", Lookup{"id_r_wyd", kVisitTypes}},
                {"Miejsce:", Lookup{"idk_zas_miejsca", "QOLT&ZASOB^MIE"}},
                {"Raport:", Radio{"raport", reports}.Columns(1)},
            },
            Group{"Umieść na wydruku:",
                  Column{
                      Check{"godziny", "Godziny"}.OnChange([this] {
                          // Disabling the other box does not untick it, so its value is cleared
                          // here; otherwise the end hour could still be requested with the hours
                          // off. Ticking the hours again does not bring it back.
                          if (!Input("godziny").AsBool())
                              Input("godzina_do") = false;
                      }),
                      Check{"godzina_do", "Godzina \"do\""}.EnabledWhen([this] { return Input("godziny").AsBool(); }),
                      Check{"pesel", "PESEL pacjenta"},
                      Check{"dodatkowe_id", "Dodatkowy ID pacjenta"},
                      Check{"adres", "Adres pacjenta"},
                      Check{"uwagi", "Uwagi"},
                      Check{"id", "ID pacjenta"},
                      Check{"rodzaj", "Rodzaj wizyty"},
                  }},
        }
            .Stretch(),
    }
                   .Source(Inputs()));
    Action& print = AddAction("Drukuj", [this] { Print(); }).Icon("document-print");
    SetButtons(Row{Spacer{}, Button{print}.Default(), Button{"Wyjście", ModalResult::Cancel}});

    const char* fields[] = {"idk_zas", "id_r_wyd", "idk_zas_miejsca"};
    // A blank key clears its input explicitly, unlike in the other dialog, where the input is left
    // alone.
    for (int key = 0; key < 3; ++key)
        Input(fields[key]) = GetKeyValue(key).IsBlank() ? Variant::Null() : GetKeyValue(key);
    // Without a day from the caller the calendar opens on today.
    calendar_->SetDate(GetKeyValue(3).IsBlank() ? Today() : GetKeyValue(3).AsDate());
    Input("raport") = "0";
    for (const char* shown : {"godziny", "godzina_do", "pesel", "dodatkowe_id", "adres", "uwagi", "id", "rodzaj"})
        Input(shown) = true;
}

// One of the two is enough. If both are given, both narrow the rows, and ScheduleOwner treats the
// printout as the person's.
void TfTerm_ParGrafik::ValidateInput()
{
    Refuse(Input("idk_zas").IsBlank() && Input("idk_zas_miejsca").IsBlank(), Input("idk_zas"),
           "Brak personelu lub miejsca.");
}

void TfTerm_ParGrafik::Print()
{
    FlushFocusedEditor();
    ValidateInput();
    // Filled by position, in the order staff, visit type, place. All three are strings, so a
    // swapped pair would still compile.
    const ScheduleScope scope{Input("idk_zas").AsString(), Input("id_r_wyd").AsString(),
                              Input("idk_zas_miejsca").AsString()};
    const QDate day = calendar_->Date();
    const DailyScheduleColumns columns{.hours = Input("godziny").AsBool(),
                                       .endHour = Input("godzina_do").AsBool(),
                                       .address = Input("adres").AsBool(),
                                       .notes = Input("uwagi").AsBool(),
                                       .pesel = Input("pesel").AsBool(),
                                       .patientId = Input("id").AsBool(),
                                       .additionalId = Input("dodatkowe_id").AsBool(),
                                       .visitKind = Input("rodzaj").AsBool()};
    // The numbers are the values of the radio items set in Build; the weekly report falls under
    // default. It takes no columns, so the check boxes have no effect on it, and it prints the
    // week that contains the chosen day.
    switch (Input("raport").AsInt()) {
    case 0:
        TrTerm_RapRezerwacje_T102(scope, day, columns).Execute();
        break;
    case 1:
        TrTerm_RapRezerwacje_T102_2(scope, day, columns).Execute();
        break;
    default:
        TrTerm_RapRezerwacje_T103(scope, day).Execute();
    }
}
