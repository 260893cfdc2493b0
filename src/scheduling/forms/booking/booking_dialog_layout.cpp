/*
 * Describes the dialog's controls as three pages: patient and term beside the list of slots, then
 * the services, then their history. The fields of the first page are bound to the form's inputs
 * and the grid to dsSloty_, so the handlers in booking_dialog.cpp see each edit. Enabling
 * conditions and counters are given as lambdas that read the current state when they are asked.
 * Layout creates the booking action before it builds the pages, because SlotPanel uses it.
 */
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/planner/month_calendar.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/booking/booking_dialog.h"
#include "scheduling/logic/booking_rules.h"

#include <QKeyEvent>

using namespace ui;

namespace {

/// Stored colours are 0xBBGGRR.
QColor StoredColour(const Variant& colour)
{
    // The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255. A value of 0 yields an
    // invalid QColor, which stands for no colour of its own, so black can't be expressed by 0.
    const int value = colour.AsInt();
    return value ? QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF) : QColor();
}

bool IsEnter(const QKeyEvent& key)
{
    // Qt tells the main key (Key_Return) from the one on the numeric keypad (Key_Enter).
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

// The caption of the booking action is chosen once, while the form is built, so the booking key
// has to be known by then.
Element TfTerRezerwacja::Layout()
{
    // Always in sight, under the pages.
    book_ = &AddAction(IsChange() ? "Zmień" : "Rezerwuj", [this] { Book(); }).Icon("dialog-ok").Shortcut("F9");
    SetButtons(Row{Spacer{}, Button(*book_)});
    AddAction("Dane skierowania", [this] { EditReferral(); }).Tag(booking_activity::tag::kBookingReferral);
    // The braced list is evaluated from left to right, but book_ must be set before any of it, as
    // SlotPanel dereferences the pointer.
    return Tabs{Page{"&1. Rezerwacja terminu", Row{Column{PatientGroup(), TermGroup()}, SlotPanel()}},
                Page{"&2. Rezerwacja usług", ServicesPage()}, Page{"&3. Historia realizacji usług", HistoryPage()}};
}

Element TfTerRezerwacja::PatientGroup()
{
    // Personal data can be typed only for a new booking without a registered patient. Once one is
    // chosen, PatientChanged fills the fields and they are locked; in a changed booking they are
    // locked throughout. The contact stays open in both cases.
    const auto noPatient = [this] { return !IsChange() && Input("id_pac").IsBlank(); };
    return Group{"Pacjent",
                 Form{
                     {"Pacjent:", Row{Lookup{"id_pac", booking_dict::kPatients}
                                          .CodeOnly()
                                          .EnabledWhen([this] { return !IsChange(); })
                                          .With([](TtvSluEdit& edit) {
                                              edit.allowedChars = "0123456789";
                                              // Nine digits give at most 999999999, which fits the
                                              // int that the patient number is read into.
                                              edit.setMaxLength(9);
                                          }),
                                      "Nazwisko i imię:",
                                      Text{"nazwisko"}.MaxLength(120).Required().EnabledWhen(noPatient).Stretch()}},
                     {"PESEL:", Row{Text{"pesel"}
                                        .MaxLength(11)
                                        .Width(12)
                                        .EnabledWhen(noPatient)
                                        .OnExit([this] { FindPatientByPesel(); })
                                        .OnKey([this](QKeyEvent& key) {
                                            // Posted so that the lookup, which may open a message
                                            // box or another activity, runs after the key has been
                                            // dealt with.
                                            if (IsEnter(key))
                                                Post([this] { FindPatientByPesel(); });
                                            // The key is not claimed, so Enter keeps its usual
                                            // effect. If that moves the focus, the exit handler
                                            // looks up the same number, and FindPatientByPesel
                                            // stops at once.
                                            return false;
                                        }),
                                    "Data urodzenia:", Date{"data_ur"}.EnabledWhen(noPatient), Spacer{}}},
                     {"Kontakt:", Text{"kontakt"}.MaxLength(40)},
                 }
                     .Source(Inputs())};
}

Element TfTerRezerwacja::TermGroup()
{
    // A changed booking with a queue entry keeps its tick locked, and the NFZ box is locked with
    // it, since clearing the payer would contradict the entry.
    const auto queueAllowed = [this] {
        return Input("czy_nfz").AsBool() && !Input("id_pac").IsBlank() && !(IsChange() && queueEntry_ != 0);
    };
    // The date field claims the Delete key for itself, as a booking can't do without a day. A date
    // emptied in some other way is restored by DateChanged.
    return Group{
        "Termin",
        Form{
            {"Komórka org.:", Lookup{"id_r_wyd", booking_dict::kVisitTypesOfDay}.Required().As(edKomorka_)},
            {"Personel:", Lookup{"idk_zas", booking_dict::kStaffOfDay}.Required().As(edPersonel_)},
            {"Miejsce:", Row{Lookup{"idk_zas_miejsca", booking_dict::kPlacesOfDay}.As(edMiejsce_).Stretch(),
                             Check{"domowe", "Domowe"}.OnChange([this] { HomeVisitClicked(); })}},
            {"Rodzaj wizyty:", Lookup{"l_kat_dod", booking_dict::kVisitKinds}},
            {"Czas trwania:", Row{Choice{}.Width(12).As(cmbCzasTrwania_).OnChange([this] { DurationChosen(); }),
                                  Number{"czas"}.Width(5).Required().OnExit([this] { DurationTyped(); }), "min."}},
            {"Data:", Row{Date{"data"}.Required().OnKey([](QKeyEvent& key) { return key.key() == Qt::Key_Delete; }),
                          "Godzina:", Time{"godzina"}.Required(), Spacer{}}
                          .Required()},
            {"Uwagi:", Memo{"uwagi"}.MaxLength(254).Lines(3)},
            {"", Row{Check{"czy_nfz", "Czy NFZ"}.EnabledWhen([this] { return !(IsChange() && queueEntry_ != 0); }),
                     Check{"wymaga_kolejki", "Wymaga kolejki oczekujących"}.EnabledWhen(queueAllowed), Spacer{}}},
        }
            .Source(Inputs())};
}

Element TfTerRezerwacja::SlotPanel()
{
    // Both search actions share the condition of the slot list, so they are disabled whenever
    // slots can't be listed.
    Action& first = AddAction("Pierwszy wolny", [this] { FirstFreeSlot(); }).Icon("go-first").EnabledWhen([this] {
        return CanListSlots();
    });
    Action& next = AddAction("Następny wolny", [this] { NextFreeSlot(); }).Icon("go-next").EnabledWhen([this] {
        return CanListSlots();
    });
    // The same action serves the button under the pages and the activation of a grid row. The row
    // has already been taken over by SlotChosen when it became current.
    Action& book = *book_;
    // Takes a pointer to a member of Counts and returns a closure that reads it when the label
    // asks, so the labels follow counts_ without being set. Free slots are not stored but
    // subtracted: 12 in total with 5 booked shows 7.
    const auto count = [this](int Counts::*member) {
        return [this, member] { return QString("<b>%1</b>").arg(counts_.*member); };
    };
    return Column{
        Row{Column{Custom<MonthCalendar>().As(calendar_)},
            Column{Group{" Pora wizyty ",
                         Radio{"pora", {{"dowolne", "0"}, {"poranne", "1"}, {"popołudniowe", "2"}}}.Vertical()},
                   Check{"tylko_wolne", "Tylko wolne"}, Button(first), Button(next)}}
            .Source(Inputs()),
        Grid{
            {"numer", 4, "L.p."},
            GridColumn{"godzina", 7, "Godzina"}.Format("hh:nn"),
            GridColumn{"dlugosc", 6, "Czas"}.Text(
                [](const DataRow& row) { return FormatBookingLength(row["dlugosc"]); }),
            {"czy_nfz", 3, "NFZ", Tick{}},
            {"miejsce", 10, "Miejsce"},
            {"pacjent", 30, "Pacjent"},
            {"uwagi", 20, "Uwagi"},
            {"kontakt", 15, "Kontakt"},
            {"adres", 40, "Adres"},
            {"rodzaj_wizyty", 20, "Rodzaj wizyty", booking_dict::kVisitKinds},
            {"nazwa_miejsca", 30, "Nazwa miejsca"},
        }
            .Source(dsSloty_)
            .As(brwRezerwacje_)
            .Style([](const DataRow& row) { return CellStyle{.text = StoredColour(row["kolor"])}; })
            .OnActivate(book)
            .Stretch(),
        Row{"Stan:", "Ogółem", Label{count(&Counts::total)}, "Zajęte", Label{count(&Counts::booked)}, "Wolne",
            Label{[this] { return QString("<b>%1</b>").arg(counts_.total - counts_.booked); }}, "Limit",
            Label{count(&Counts::capacity)}, Spacer{}},
    }
        .Stretch();
}
