/*
 * Defines the activities of the doctor's office and the steps they run: opening a visit,
 * withdrawing it, cancelling a timetable position and browsing dictionaries. A step reads the
 * selected values from the running activity, puts its questions, changes the database in one
 * transaction, and then opens the office window or leaves an output. A user's refusal travels as
 * Abort, and a missing identifier as Error. New visits start either from a chosen patient or from
 * a selected booking, and both ways meet in CreateVisitFromAppointment, OpenVisitInOffice and
 * OpenWindow. OfficeActivities ties the steps to activity ids, rights, callable activities and the
 * handlers that refresh a form when a called activity ends.
 */
#include "office/forms/activities.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/forms/day_list/patients_of_the_day.h"
#include "office/forms/history/visit_history_view.h"
#include "office/forms/tests_list/tests_list.h"
#include "office/forms/window/office_window.h"
#include "office/logic/visit_checks.h"
#include "office/logic/visit_coupons.h"
#include "office/logic/visit_deletion.h"
#include "office/logic/visit_lifecycle.h"
#include "patients/forms/register/patient_summary.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/resources.h"
#include "settlement/logic/payer_codes.h"

using namespace TPF_Gabinet_FunDod;

namespace {

// These numbers are activity ids: 3003 and 3005 must agree with the entries in OfficeActivities.
constexpr int kOfficeWindow = 3003;
constexpr int kPickTodaysBooking = 2466;
constexpr int kCancelBooking = 2435;
constexpr int kWithdrawVisit = 3005;

const QString kCommercialBooking =
    "Utworzenie wizyty dla rezerwacji komercyjnej/prywatnej nie jest możliwe.\r\nUżyj polecenia \"Rejestruj\" w "
    "terminarzu.";

// Returns only when the user agrees; otherwise Abort ends the whole step. Callers therefore put
// their questions before the first write.
void Ask(const QString& question, Message::Icon icon = Message::Icon::Question)
{
    if (!TMessageBox::Question(question, {}, icon))
        throw Abort();
}

// Leaving the list without a choice aborts the step, so the caller goes on only with a picked
// patient.
int ChoosePatient()
{
    const auto chosen = Slu().ChooseItem("QOLT&PACJENCI");
    if (!chosen)
        throw Abort();
    return chosen->code.toInt();
}

// Activities 3001 and 3002 also end here and take over id 3003, the entry that holds the window's
// callables and return handlers. The visit must already be stored, since the window gets only the
// two keys, patient first.
void OpenWindow(TBryRunningActivity& activity, const Variant& patient, int visit)
{
    activity.output = TStructuredData("id_opi", visit);
    activity.id = kOfficeWindow;
    Main<TfNowyGabinet>().With({.keys = {patient, visit}, .start = Op::Refresh, .allow = kFullAccess})(activity);
}

// The doctor is reached through the booking's resource, whose user code must match the doctor's;
// without such a doctor the query gives no row.
QString DoctorOfBooking(int booking)
{
    return db::Scalar<QString>(R"sql(
        SELECT l.nazwisko || ' ' || l.imie
          FROM ter_wydarzenie w JOIN zasob z ON z.idk_zas = w.idk_zas JOIN lekarz l ON l.kod_uz_dbap = z.zas_uzy
         WHERE w.id_wydarzenia = :0)sql",
                               booking);
}

// Looks at today's registered ("G") and open ("W") visits that are for the same cell or with the
// current user, and asks about the earliest. When there is none it returns without a question; a
// refusal aborts the caller.
void AskAboutTodaysVisits(int patient, const QString& cell)
{
    const QString resource = TPF_Rezerwacje_FunDod::GetUserResource();
    const auto open = db::FirstRow(R"sql(
        SELECT status, id_r_wyd FROM ter_wydarzenie
         WHERE id_pac = :0 AND dt_pocz >= current_date AND dt_pocz < current_date + 1 AND status IN ('G', 'W')
           AND (id_r_wyd = :1 OR idk_zas = :2)
         ORDER BY dt_pocz LIMIT 1)sql",
                                   patient, cell, resource);
    if (!open)
        return;
    // A visit that fits both the cell and the doctor is reported by its cell. The same flag picks
    // the name and the sentence below, so the two must change together.
    const bool inCell = (*open)["id_r_wyd"] == cell;
    const bool underWay = (*open)["status"] == "W";
    const QString name =
        inCell ? Slu().GetItemName("QOLT&TER_R_WYDARZ", cell) : Slu().GetItemName("QOLT&ZASOB^OSO", resource);
    const char* question =
        underWay ? (inCell ? "Pacjent posiada otwartą wizytę na dzień dzisiejszy do komórki %s.\r\n\r\nKontynuować?"
                           : "Pacjent posiada otwartą wizytę na dzień dzisiejszy do lekarza %s.\r\n\r\nKontynuować?")
                 : (inCell ? "Pacjent posiada rejestrację na dzień dzisiejszy do komórki %s.\r\n\r\nKontynuować?"
                           : "Pacjent posiada rejestrację na dzień dzisiejszy do lekarza %s.\r\n\r\nKontynuować?");
    Ask(Format(question, name));
}

/// The new visit of a patient chosen from a list, for the cell of the list's filter.
Step OpenForChosenPatient(bool commercial)
{
    // `commercial` is captured by value because the step runs long after this function has
    // returned.
    return [commercial](TBryRunningActivity& activity) {
        const QString cell = activity.Selected("id_r_wyd").AsString();
        // Checked before the patient list opens, so the user does not pick a patient in vain.
        if (cell.isEmpty()) {
            TMessageBox::Error("Wybierz komórkę organizacyjną z listy w panelu filtrowania.", "Błąd");
            throw Abort();
        }
        const Variant day = activity.Selected("dt_pocz");
        QDateTime start = Now();
        // For today, or with no day selected, the visit starts at the present moment; for another
        // day it takes the date and time of the selection.
        if (day.HasValue() && day.AsDate() != Today())
            start = day.AsDateTime();

        const int patient = ChoosePatient();
        // Two rows are enough to tell one booking from several, which is all the question below
        // needs; only the first one's id is used.
        const db::Result booked = db::Rows(R"sql(
            SELECT id_wydarzenia FROM ter_wydarzenie
             WHERE id_pac = :0 AND dt_pocz >= current_date AND dt_pocz < current_date + 1 AND status = 'P'
             ORDER BY dt_pocz LIMIT 2)sql",
                                           patient);
        // 0 stands for "no booking" from here on, also in the call that creates the visit.
        int booking = 0;
        // A user who may not start the picking activity is not stopped; the question about
        // existing bookings is asked instead.
        if (!booked.IsEmpty() && Flow().CanStart(kPickTodaysBooking)) {
            const TStructuredData picked =
                Flow().CallActivity(kPickTodaysBooking, CreateActivityInput({{"pacjent/id_pac", patient}}));
            // The output is trusted only when it is a single value named `id_wyd`. Leaving the
            // picker without such a value keeps `booking` at 0.
            if (picked.IsSimple() && picked.IsNamed("id_wyd") && picked.GetValue().HasValue())
                booking = picked.GetValue().AsInt();
        }
        // Reached when bookings exist but none was taken up: the user has to confirm a visit made
        // without them.
        if (!booked.IsEmpty() && booking == 0)
            Ask(booked.RowCount() > 1
                    ? QString("Pacjent posiada więcej niż jedną rezerwację na dzień dzisiejszy. Kontynuować?")
                    : Format("Pacjent posiada rezerwację na dzień dzisiejszy do %s. Kontynuować?",
                             DoctorOfBooking(booked[0]["id_wydarzenia"].AsInt())));
        // A picked booking already says what the visit is for, so this second look at today's
        // visits is skipped for it.
        if (booking == 0)
            AskAboutTodaysVisits(patient, cell);
        if (booking != 0 && TPF_Rezerwacje_FunDod::BookingHasServicesOrCommercialVisit(booking)) {
            TMessageBox::Info(kCommercialBooking);
            throw Abort();
        }

        int visit = 0;
        // Creating, opening and marking the visit belong to one transaction, so a failure in a
        // later call does not leave a half-prepared visit.
        db::InTransaction([&] {
            const BookedVisit created = CreateVisitFromAppointment(booking, patient, start, cell);
            visit = created.visit;
            // Uses the booking returned by the creation, because `booking` may still be 0 here.
            OpenVisitInOffice(visit, created.booking, FindPatientCoupon(patient, start.date()));
            if (commercial)
                MarkVisitCommercial(visit);
        });
        // Opened after the transaction, so it is not held open while the user works in the window.
        OpenWindow(activity, patient, visit);
    };
}

/// Asks before a booking is taken up, warning when it belongs to another doctor.
void AskToStart(const QString& resource)
{
    // Both ways end in Ask, so a return from this function means consent and a refusal throws
    // Abort.
    if (resource != TPF_Rezerwacje_FunDod::GetUserResource())
        return Ask(
            Format("Wizyta została zaplanowana do lekarza %s.\r\nRozpoczęcie realizacji spowoduje, że lekarz ten nie "
                   "będzie miał możliwości edycji tej wizyty.\r\n\r\nCzy na pewno rozpocząć realizację wizyty?",
                   Slu().GetItemName("QOLT&ZASOB", resource)),
            Message::Icon::Warning);
    Ask("Wizyta nie została jeszcze rozpoczęta.\r\n\r\nCzy chcesz rozpocząć jej realizację?",
        Message::Icon::Information);
}

// Opens the visit behind a selected timetable position. Without a visit id it creates the visit
// from the booking first; with one it only starts a visit that is still registered and opens any
// other directly.
void OpenForSelection(TBryRunningActivity& activity)
{
    const Variant visitValue = activity.Selected("opieka/id_opi");
    // An unassigned value means that the caller's selection lacks the field, which is an error. A
    // field that is present but empty is a normal case: a booking that has no visit yet.
    if (visitValue.IsUnassigned())
        throw Error("PokazDaneWizyty - brak identyfikatora opieki.");
    Variant patient = activity.Selected("pacjent/id_pac");
    if (patient.IsUnassigned())
        throw Error("PokazDaneWizyty - brak identyfikatora pacjenta.");
    const int event =
        activity.Required("ter_wydarzenie/id_wydarzenia", "PokazDaneWizyty - brak identyfikatora wydarzenia.").AsInt();
    const QString status =
        activity.Required("ter_wydarzenie/status", "PokazDaneWizyty - brak statusu wydarzenia.").AsString();
    const QString resource = activity.Selected("zasob/idk_zas").AsString();

    if (!visitValue.HasValue()) {
        // Refused before any question, since such a booking cannot become a visit here whatever
        // the user answers.
        if (TPF_Rezerwacje_FunDod::BookingHasServicesOrCommercialVisit(event)) {
            TMessageBox::Info(kCommercialBooking);
            throw Abort();
        }
        if (status == "R")
            Ask("Wizyta została oznaczona jako zrealizowana\r\n\r\nCzy mimo to chcesz otworzyć ją do realizacji?",
                Message::Icon::Information);
        else
            AskToStart(resource);
        // A booking may lack a patient, who is then picked from the list; an existing visit
        // without one is an error further down.
        if (!patient.HasValue())
            patient = ChoosePatient();
        bool commercial = false;
        // The kind of visit is asked only when the payer is not NFZ; otherwise the visit stays
        // non-commercial.
        if (!TPF_Rezerwacje_FunDod::IsBookingNfzPayer(event)) {
            const Answer kind = ShowMessage({.text = "Nowa wizyta\r\n\r\nWybierz rodzaj wizyty do utworzenia.",
                                             .icon = Message::Icon::Question,
                                             .buttons = {Answer::Yes, Answer::No, Answer::Cancel},
                                             .captions = {"Wizyta NFZ", "Wizyta komercyjna/prywatna"}});
            // Nothing has been written yet, so cancelling leaves the booking as it was.
            if (kind == Answer::Cancel)
                throw Abort();
            // "No" carries the second caption, the commercial or private visit; the captions
            // follow the order of the buttons.
            commercial = kind == Answer::No;
        }
        int visit = 0;
        db::InTransaction([&] {
            visit = CreateVisitFromAppointment(event, patient.AsInt()).visit;
            // No start was passed to the creation, so the date is read back from the new row. The
            // coupon is looked up for that date, hence this order inside the transaction.
            const QDate start =
                db::Scalar<QDate>(R"sql(SELECT CAST(dt_od AS date) FROM opieka WHERE id_opi = :0)sql", visit);
            OpenVisitInOffice(visit, event, FindPatientCoupon(patient.AsInt(), start));
            if (commercial)
                MarkVisitCommercial(visit);
        });
        return OpenWindow(activity, patient, visit);
    }

    if (!patient.HasValue())
        throw Error("PokazDaneWizyty - brak identyfikatora pacjenta.");
    const int visit = visitValue.AsInt();
    // Only a registered visit needs consent and opening. For any other status the window opens
    // without a question and the visit is not opened a second time.
    if (GetVisitOfficeStatus(visit) == VisitStatus::kRegistered) {
        AskToStart(resource);
        db::InTransaction([&] {
            const QDate start =
                db::Scalar<QDate>(R"sql(SELECT CAST(dt_od AS date) FROM opieka WHERE id_opi = :0)sql", visit);
            OpenVisitInOffice(visit, event, FindPatientCoupon(patient.AsInt(), start));
        });
    }
    OpenWindow(activity, patient, visit);
}

void CancelPosition(TBryRunningActivity& activity)
{
    const QString status = activity
                               .Required("ter_wydarzenie/status", "OdwolajPozycjeTerminarza - brak statusu "
                                                                  "wydarzenia.")
                               .AsString();
    // Hands over to the activity that fits the status: a booking ("P") is cancelled, a
    // registration ("G") is withdrawn through 3005. For other statuses nothing happens.
    if (status == "P")
        Flow().RunAs(kCancelBooking);
    else if (status == "G")
        Flow().RunAs(kWithdrawVisit);
}

void WithdrawRealisation(TBryRunningActivity& activity)
{
    const Variant value = activity.Selected("opieka/id_opi");
    if (!value.HasValue())
        throw Error("WycofajRealizacjeWizyty - brak identyfikatora opieki.");
    const int visit = value.AsInt();
    // Checked before the question, so the user is not asked to confirm a removal that would be
    // refused.
    if (VisitHasConfirmedSettlement(visit)) {
        TMessageBox::Info("Nie można wycofać realizacji wizyty, ponieważ wizyta zawiera dane rozliczeniowe.");
        throw Abort();
    }
    // Only the wording depends on the status; the steps that follow are the same for a
    // registration and a visit under way.
    Ask(GetVisitOfficeStatus(visit) == VisitStatus::kRegistered ? "Czy na pewno wycofać rejestrację?"
                                                                : "Czy na pewno usunąć wizytę?");
    db::InTransaction([&] {
        // The bookings are found by the visit's id, so they are undone while the visit still
        // exists. One transaction keeps the two changes together.
        TPF_Rezerwacje_FunDod::UndoVisitBookings(visit);
        DeleteVisit(visit);
    });
    // The day list lists 3005 among its returns and receives this output in RefreshAfterChild: an
    // `id_opi` without a value, as the visit is gone.
    activity.output = TStructuredData("id_opi", Variant::Null());
}

// The dictionary is opened just for reading, so the choice is dropped and closing it without one
// is no abort.
void BrowseDiseases(TBryRunningActivity&)
{
    Slu().ChooseItem("QOLT&KOD_CHOR");
}

void BrowseProcedures(TBryRunningActivity&)
{
    // The classification setting decides which procedure dictionary is shown.
    Slu().ChooseItem(
        GetProcedureDictKey(ReadSetting(TPF_SysAdmin_FunDod::GetProcedureClassification.key, "X", "ICD94")));
}

Step RefreshDayList()
{
    return [](TBryRunningActivity& activity) {
        // The form is tested because the handler can do its work only when the activity's main
        // form is the day list; otherwise it does nothing. The output of the activity that has
        // just ended goes along with the refresh.
        if (auto* list = activity.MainForm<TfWizytaPacjenci>())
            list->RefreshAfterChild(Flow().LastFinishedOutput());
    };
}

Step RefreshWindow()
{
    // Unlike the day list, the window takes nothing from the finished activity and refreshes its
    // data as a whole.
    return [](TBryRunningActivity& activity) {
        if (auto* window = activity.MainForm<TfNowyGabinet>())
            window->RefreshData();
    };
}

} // namespace

Activities OfficeActivities()
{
    // `office` guards the two activities that create a visit for a chosen patient, `visits` the
    // office window and the visit history.
    const std::vector<Right> office = {Right::ViewPatients, Right::CreateOfficeVisits};
    const std::vector<Right> visits = {Right::ViewPatients, Right::ViewMedicalData, Right::ViewVisits};
    // An id under `callables` only offers an activity; to react when it ends, the id must stand
    // under `returns` too, as 1024 does for the window and the day list. 3004 is not among the day
    // list's returns, but 2435 and 3005, to which it hands over, are.
    return {
        {.id = 3001, .rights = office, .opens = {OpenForChosenPatient(false)}},
        {.id = 3002, .rights = office, .opens = {OpenForChosenPatient(true)}},
        {.id = 3003,
         .rights = visits,
         .opens = {OpenForSelection},
         .callables = {{call::Tagged(office_window_tag::kPatientData), "Dane pacjenta"},
                       {1243, "Dokumenty pacjenta"},
                       {3090, "Słownik l&eków", Place::Menu},
                       {3100, "Słownik &rozpoznań", Place::Menu},
                       {3110, "Słownik pr&ocedur", Place::Menu},
                       {1241, "Zgoda na badanie (A4)", Place::Print},
                       {1242, "Zgoda na badanie (A5)", Place::Print},
                       {1024, "&Konfiguracja", Place::Config}},
         .returns = {{{1203, 1236}, RefreshWindow()},
                     {{1521},
                      [](TBryRunningActivity& activity) {
                          // The settlement's output is passed on, so the window can act on the
                          // result instead of only refreshing.
                          if (auto* window = activity.MainForm<TfNowyGabinet>())
                              window->AfterSettlement(Flow().LastFinishedOutput());
                      }},
                     {{1024},
                      [](TBryRunningActivity& activity) {
                          const TStructuredData& output = Flow().LastFinishedOutput();
                          // The button bars are applied again only when the configuration reports
                          // a true `konfig`; any other output leaves the window as it is.
                          if (auto* window = activity.MainForm<TfNowyGabinet>();
                              window && output.IsSimple() && output.IsNamed("konfig") && output.GetValue().AsBool())
                              window->ApplyButtonBars();
                      }}}},
        {.id = 3004, .opens = {CancelPosition}},
        {.id = 3005, .rights = {Right::WorkInOffice}, .opens = {WithdrawRealisation}},
        {.id = 3006,
         .rights = visits,
         .opens = {Main<TfDanePacInfo>({Sel{"pacjent/id_pac", "PokazHistorieWizyt - brak identyfikatora pacjenta."}},
                                       Op::Refresh, Op::Refresh),
                   Lower<TfHistoriaWizyt>({}, Op::Refresh, Op::Refresh)}},
        {.id = 3010,
         .rights = {Right::ViewPatientsOfDay},
         .start = StartEntry{Section::Daily, "GABINET", "Lista pacjentów", "user-identity"},
         .opens = {Main<TfWizytaPacjenci>({}, Op::Refresh, Op::Refresh),
                   Lower<TfDanePacInfo>({}, Op::Refresh, Op::Refresh)},
         .callables = {{3001, "Nowa wizyta NFZ"},
                       {3002, "Nowa wizyta komercyjna"},
                       {3003, "Dane"},
                       {2439, "Zmień"},
                       {3004, "Odwołaj"},
                       {3005, "Usuń"},
                       {call::Tagged(day_list_tag::kSettle), "Rozlicz"},
                       {1024, "&Konfiguracja", Place::Config},
                       {3090, "Słownik l&eków", Place::Menu},
                       {3100, "Słownik &rozpoznań", Place::Menu},
                       {3110, "Słownik pr&ocedur", Place::Menu}},
         .returns = {{{1203, 2434, 2435, 2443, 2444, 2447, 3001, 3002, 3003, 3005}, RefreshDayList()},
                     {{1024}, RefreshLower()}}},
        {.id = 3020,
         .rights = {Right::ViewBooks},
         .start = StartEntry{Section::Office, "Lista badań"},
         .opens = {Main<TfListaBadan>({}, Op::Refresh, Op::Refresh)},
         .callables = {{call::Tagged(tests_list_tag::kResult), "Dane"}}},
        {.id = 3100, .opens = {BrowseDiseases}},
        {.id = 3110, .opens = {BrowseProcedures}},
    };
}
