/*
 * Sets up the activities around a booking as rows of data: each row gives an activity's code and,
 * where it has them, its rights, what it opens, what can be called from it and which step takes
 * the output of a call that has ended. Some rows open a form; the others run a function from here
 * that reads the booking from the activity's input, asks the user where a change needs it, and
 * changes, prints or passes control on to another activity. A refusal anywhere on that path leaves
 * by Abort. The functions that change a booking therefore set their output last, and an output
 * naming "id_wyd" means that the change went through.
 */
#include "scheduling/forms/booking/activities.h"

#include "commercial/forms/services/visit_settlement.h"
#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "platform/postgres/database_error.h"
#include "scheduling/forms/booking/appointment_book.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/booking/booking_dialog.h"
#include "scheduling/forms/booking/booking_editor.h"
#include "scheduling/forms/booking/bookings_browser.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "templates/logic/print_templates.h"

using namespace booking_activity;
using namespace booking_path;
using namespace TPF_Rezerwacje_FunDod;

namespace {

constexpr auto kFailure = "Błąd";

// Turns a "no" into Abort, so the line after a call runs only after a "yes" and callers have no
// result to check.
void Ask(const QString& question)
{
    if (!TMessageBox::Question(question))
        throw Abort();
}

/// Runs the change of one booking; a refusal of the database is reported in the activity's own words.
template <class Work>
void ChangeReported(const QString& failure, Work&& work)
{
    // Only DatabaseError is turned into the activity's message. Other exceptions pass through as
    // they are, so an error of another kind is not shown as a refusal of the database.
    try {
        work();
    } catch (const db::DatabaseError&) {
        TMessageBox::Error(failure, kFailure);
        // The message alone would not be enough: the callers set their output right after this
        // call, and without the Abort they would report a change that the database refused.
        throw Abort();
    }
}

// Hands the caller's own text to Required for the case of a missing booking, and gives the number
// as the int that the functions of the booking logic take.
int RequiredBooking(TBryRunningActivity& activity, const QString& missing)
{
    return activity.Required(kBooking, missing).AsInt();
}

// Refuses while the booking has a queue entry, then asks, then changes the status. The row stays
// in the register, so the output carries its number and the calling form can find it again.
void CancelOne(TBryRunningActivity& activity)
{
    const int booking = RequiredBooking(activity, "OdwolajRezerwacje - brak identyfikatora wydarzenia.");
    // Checked before the question, so that the user is not asked to confirm something that would
    // then be refused.
    if (GetBookingQueueEntry(booking)) {
        TMessageBox::Error("Nie można odwołać rezerwacji, ponieważ istnieje aktywna pozycja w kolejce oczekujących.\r\n"
                           "W pierwszej kolejności należy usunąć pozycję z kolejki oczekujących.",
                           kFailure);
        throw Abort();
    }
    Ask("Czy na pewno chcesz odwołać rezerwację?");
    ChangeReported("Nie można odwołać rezerwacji.", [&] { SetBookingStatus(booking, BookingStatus::Cancelled); });
    activity.output = {"id_wyd", booking};
}

// Goes the same way as CancelOne, but the booking is gone at the end. The output keeps the name
// "id_wyd" with a null value: the appointment book's BookingChanged then has no row to look for
// and just reads the data again.
void DeleteOne(TBryRunningActivity& activity)
{
    const int booking = RequiredBooking(activity, "UsunRezerwacje - brak identyfikatora wydarzenia.");
    if (GetBookingQueueEntry(booking)) {
        TMessageBox::Error("Nie można usunąć rezerwacji, ponieważ istnieje aktywna pozycja w kolejce oczekujących.\r\n"
                           "W pierwszej kolejności należy usunąć pozycję z kolejki oczekujących.",
                           kFailure);
        throw Abort();
    }
    Ask("Czy na pewno chcesz usunąć rezerwację?");
    ChangeReported("Nie można usunąć rezerwacji.", [&] { DeleteBookingChain(booking); });
    activity.output = {"id_wyd", Variant::Null()};
}

// Unlike cancelling and deleting, realising is not stopped by a queue entry. The entry only
// changes the question, which then tells the user that the entry is to be marked as well.
void RealiseOne(TBryRunningActivity& activity)
{
    const int booking = RequiredBooking(activity, "ZrealizujRezerwacje - brak identyfikatora wydarzenia.");
    Ask(GetBookingQueueEntry(booking)
            ? "Rezerwacja zostanie zaznaczona jako zrealizowana.\r\n"
              "Pozycja w kolejce oczekujących także zostanie zaznaczona jako zrealizowana.\r\n\r\nKontynuować?"
            : "Rezerwacja zostanie zaznaczona jako zrealizowana.\r\n\r\nKontynuować?");
    ChangeReported("Nie można zrealizować rezerwacji.", [&] { RealiseBooking(booking); });
    activity.output = {"id_wyd", booking};
}

// The status picks the activity to run: "P" leads to the change of a booking, "G" to the
// correction of a registration if the user can start it. With another status nothing happens and
// no message appears.
void ChangeBookEntry(TBryRunningActivity& activity)
{
    // Called only for its check, the value is not used here; a missing booking is thus reported
    // before a missing status.
    activity.Required(kBooking, "ZmienPozycjeTerminarza - brak identyfikatora wydarzenia.");
    const QString status = activity.Required(kStatus, "ZmienPozycjeTerminarza - brak statusu wydarzenia.").AsString();
    if (status == "P")
        Flow().RunAs(kChangeBooking);
    else if (status == "G" && Flow().CanStart(kCorrectRegistration))
        Flow().RunAs(kCorrectRegistration);
}

// Four cases. A booking in a status other than "P" opens the settlement form if it has services or
// a commercial visit, and otherwise does nothing. A booking in "P" goes on to kSettleServices only
// if it has none yet and the user can start that activity; otherwise it too ends quietly.
// IsActivityCallEnabled of the appointment book offers the call on similar conditions.
void Settle(TBryRunningActivity& activity)
{
    const int booking = RequiredBooking(activity, "RozliczRezerwacje - brak identyfikatora rezerwacji.");
    const bool hasServices = BookingHasServicesOrCommercialVisit(booking);
    if (activity.Selected(kStatus) != "P") {
        if (hasServices)
            Main<TfTerRozliczenieWizytyKom>().With(
                {.keys = {booking}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit})(activity);
        return;
    }
    if (hasServices || !Flow().CanStart(kSettleServices))
        return;
    // A booking can be made for someone without a patient record, and the selection then has no
    // patient. One has to be chosen from the dictionary first; giving up the choice ends the whole
    // activity.
    Variant patient = activity.Selected(kPatient);
    if (!patient.HasValue()) {
        const auto chosen = Slu().ChooseItem(booking_dict::kPatients);
        if (!chosen)
            throw Abort();
        patient = chosen->code.toInt();
    }
    // RunAs is given only a code, so the patient has to be in the input before it. An existing
    // source selection gets the patient added beside its other values; without one, the patient is
    // put under the joined path.
    if (TStructuredData* selection = activity.input.FindPath(kSourceSelection))
        selection->Put(kPatient, patient);
    else
        activity.input.Put(QString(kSourceSelection) + "/" + kPatient, patient);
    Flow().RunAs(kSettleServices);
}

// Changes nothing and sets no output. The booking goes to the template as text, as the only
// parameter.
void PrintBooking(TBryRunningActivity& activity)
{
    const Variant booking = activity.Required(kBooking, "Brak identyfikatora termimnu.");
    TPF_WykPis::PrintTemplateByParamCode("WYDARZENIE", {booking.AsString()});
}

// Given to the coupon calls as a function and not as its result, so the setting is not read while
// the table is being built. A kind other than "1" or "2" gives false.
bool CouponsAreKept()
{
    const QString kind = GetAuthorizationKind();
    return kind == "1" || kind == "2";
}

// Makes a return step that passes the output of the activity that has just ended to a method of
// the main form. The method is captured by value because the step outlives this call. If MainForm
// gives no form of this type, the step does nothing.
template <class Form, class Take>
Step HandOutput(Take take)
{
    return [take](TBryRunningActivity& activity) {
        if (Form* form = activity.MainForm<Form>())
            (form->*take)(Flow().LastFinishedOutput());
    };
}

// Does not pass the output on as HandOutput does: the dialog is only told to check its queue entry
// again.
void BookAgainAfterQueue(TBryRunningActivity& activity)
{
    if (auto* dialog = activity.MainForm<TfTerRezerwacja>())
        dialog->CheckQueueEntryAfterEdit();
}

// The common row of a new booking and of a change to one; the keys tell the dialog which it is.
// Both allow editing and take a chosen free term back through ApplyChosenTerm.
Activity BookingDialog(int id, std::vector<Sel> keys)
{
    Activity row{
        .id = id,
        .rights = {Right::KeepBookings, Right::ViewPatients},
        .opens = {Main<TfTerRezerwacja>(std::move(keys), Op::Refresh, Op::Refresh | Op::Edit)},
        .callables = {{kFreeSlots, "Wolne terminy"}, {kSchedule, "Harmonogram"}, {call::Tagged(tag::kBookingReferral), "Dane skierowania"}},
        .returns = {{{kFreeSlots}, HandOutput<TfTerRezerwacja>(&TfTerRezerwacja::ApplyChosenTerm)},
                    {{booking_activity::kQueueEntry}, BookAgainAfterQueue}}};
    // Only an existing booking can lead to its queue entry. The other row, for a new booking, asks
    // for the right to change patients instead.
    if (id == kChangeBooking)
        row.callables.push_back({booking_activity::kQueueEntry, "Kolejka oczekujących"});
    else
        row.rights.push_back(Right::ChangePatients);
    return row;
}

// One modal form serves both choosers, told apart by the variant. Op::Choice lets the user pick a
// row, and the pick is handed on as "id_wyd".
Activity PatientBookingChooser(int id, int variant)
{
    return {
        .id = id,
        .rights = {Right::KeepBookings, Right::ViewPatients},
        .opens = {Modal<TfTerm_RezerwacjePacWybor>({Sel{kPatient, "WyborRezerwacji - brak identyfikatora pacjenta."}},
                                                   Op::Refresh, Op::Refresh | Op::Choice, variant)},
        .gives = "id_wyd"};
}

} // namespace

Activities BookingActivities()
{
    // Kept apart because the three share the condition CouponsAreKept.
    const std::vector<TBryCallableActivity> coupons{
        {kPrintCoupon, "&Drukuj kupon", Place::Menu, {}, {}, {}, CouponsAreKept},
        {kRegisterCoupon, "&Rejestruj kupon", Place::Menu, {}, {}, {}, CouponsAreKept},
        {kFreeCouponsPrint, "&Wydruk wolnych kuponów", Place::Menu, {}, {}, {}, CouponsAreKept},
    };
    // Built ahead of the table, as its calls are completed by the two insertions below. The return
    // step without codes hands over outputs of many kinds; BookingChanged copes with that by
    // merely refreshing when it gets no booking number.
    Activity book{.id = kAppointmentBook,
                  .rights = {Right::KeepBookings},
                  .start =
                      StartEntry{Section::Daily, "Terminarz", "Rezerwacje i rejestracje dnia", "view-calendar-day"},
                  .opens = {Main<TfTerm_Terminarz>({}, Op::Refresh, Op::Refresh)},
                  .callables = {{kFreeSlots, "Wolne terminy"},
                                {kNewBooking, "Nowa rezerwacja"},
                                {kNewRegistration, "Nowa rejestracja"},
                                {kRegistration, "Rejestracja"},
                                {kBookingData, "Dane"},
                                {kChangeBookEntry, "Zmień"},
                                {kSettleBooking, "Rozlicz"}},
                  .returns = {{{kFreeSlots}, HandOutput<TfTerm_Terminarz>(&TfTerm_Terminarz::ApplyChosenTerm)},
                              {{}, HandOutput<TfTerm_Terminarz>(&TfTerm_Terminarz::BookingChanged)}}};
    book.callables.insert(book.callables.end(), coupons.begin(), coupons.end());
    book.callables.insert(book.callables.end(),
                          {
                              {kPrintBlankPrescriptions, "Wydruk pustych r&ecept", Place::Menu},
                              {call::kSeparator, "-", Place::Menu},
                              {kPlannedVisitsReport, "&Zestawienie zaplanowanych wizyt", Place::Menu},
                              {kPrintBooking, "Dr&ukuj dane terminu", Place::Menu},
                              {kPrintPatientData, "Dru&kuj dane pacjenta", Place::Menu},
                          });
    // The order of the Sel entries is the order of the form's keys. The dialog expects the booking
    // first, as the row for kChangeBooking shows, so a new booking leaves that place empty with
    // Sel{} and puts patient, staff, visit type, place and beginning after it. A Sel with a text
    // is one that must be there, and the text names what is missing.
    return {
        std::move(book),
        BookingDialog(kNewBooking, {Sel{}, Sel{kPatient}, Sel{kResource}, Sel{kVisitType}, Sel{kPlace}, Sel{kStart}}),
        BookingDialog(kChangeBooking, {Sel{kBooking, "ZmienRezerwacje - brak identyfikatora wydarzenia."}}),
        {.id = kBookingData,
         .rights = {Right::KeepBookings, Right::ViewPatients},
         .opens = {Main<TfTerm_Rezerwacja>({Sel{kBooking, "PokazRezerwacje - brak identyfikatora wydarzenia."}},
                                           Op::Refresh, Op::Refresh | Op::Edit)},
         .gives = "id_wyd",
         .callables = {{kDeleteBooking, "Usuń"},
                       {kChangeBooking, "Zmień"},
                       {kCancelBooking, "Anuluj"},
                       {kRealiseBooking, "Zrealizuj"},
                       {kSettleBooking, "Rozlicz"},
                       {call::Tagged(tag::kBookingReferral), "Dane skierowania"},
                       {booking_activity::kQueueEntry, "Kolejka oczekujących"},
                       {call::Tagged(tag::kRestorePlanned), "Wycofaj realizację", Place::Menu}},
         .returns = {{{kSettleServices, kChangeBooking, kCancelBooking, kRealiseBooking, kDeleteBooking},
                      HandOutput<TfTerm_Rezerwacja>(&TfTerm_Rezerwacja::BookingChanged)}}},
        {.id = kBookings,
         .rights = {Right::ViewPatients, Right::KeepBookings},
         .start = StartEntry{Section::Scheduling, "Lista rezerwacji"},
         .opens = {Main<TfTerm_Rezerwacje>({Sel{kPatient}}, Op::Refresh, Op::Refresh)},
         .callables = {{kNewBooking, "Nowa rezerwacja"},
                       {kNewRegistration, "Nowa rejestracja"},
                       {kRegistration, "Rejestracja"},
                       {kBookingData, "Dane"},
                       {kChangeBookEntry, "Zmień"},
                       {kCancelBooking, "Odwołaj"},
                       {kSettleBooking, "Rozlicz"}},
         .returns = {{{}, HandOutput<TfTerm_Rezerwacje>(&TfTerm_Rezerwacje::BookingChanged)}}},
        PatientBookingChooser(kChoosePatientBooking, 0),
        PatientBookingChooser(kChooseBookingInOffice, TfTerm_RezerwacjePacWybor::kForOffice),
        {.id = kSettleBooking, .rights = {Right::KeepBookings, Right::ViewPatients}, .opens = {Settle}},
        {.id = kCancelBooking, .rights = {Right::KeepBookings}, .opens = {CancelOne}},
        {.id = kDeleteBooking, .rights = {Right::KeepBookings, Right::ViewPatients}, .opens = {DeleteOne}},
        {.id = kRealiseBooking, .rights = {Right::KeepBookings, Right::ViewPatients}, .opens = {RealiseOne}},
        {.id = kChangeBookEntry, .opens = {ChangeBookEntry}},
        {.id = kPrintBooking, .opens = {PrintBooking}},
    };
}
