// The doctor's day: the list of patients, and a visit opened and closed from it.
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "office/forms/day_list/patients_of_the_day.h"
#include "office/forms/tests_list/tests_list.h"
#include "office/logic/history/visit_history.h"
#include "office/package.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "support/screens/logged_on.h"
#include "support/screens/shell.h"

namespace {

class OfficeDay : public DemoTest {
protected:
    // shell is a member, so it is already constructed and logged on when this body runs. The
    // answers have to be in place before a test opens or closes a visit.
    OfficeDay()
    {
        AllowMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
        AllowMessage("Czy na pewno chcesz zakończyć wizytę?", Answer::Yes);
        // Only a fragment of the message is given here, and it is the one answered with No.
        AllowMessage("grupą dyspanseryjną", Answer::No);
    }

    /// A booking of the first doctor for now, for a patient of the register.
    int Book()
    {
        // Incremented before use, so the first booking is for patient 21 and each call takes the
        // next one. The number never wraps: patients 21 to 200, the range whose visits are kept
        // below, suffice for 180 bookings. patient_ also stays set for OpenBooking().
        ++patient_;
        // The row is built by selecting from pacjent, which supplies the name for pac_nii; an id
        // absent from pacjent would insert nothing and return no booking id. The slot begins at
        // the database's current time and lasts 15 minutes.
        return db::Scalar<int>(R"(
            INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, czy_platnik_nfz,
                                        id_pac, pac_nii)
            SELECT 'LEKARZ1', '1', 'POK1', localtimestamp, localtimestamp + interval '15 minutes', 'P', '1',
                   id_pac, nazwisko || ' ' || imiona
              FROM pacjent WHERE id_pac = :0
            RETURNING id_wydarzenia)",
                               patient_);
    }

    // Takes the patient from patient_, not from the booking, so it must be given the id that the
    // latest Book() returned. An older booking would be opened with another patient's id.
    void OpenBooking(int booking)
    {
        shell.Start(3003, {{"opieka/id_opi", Variant::Null()},
                           {"pacjent/id_pac", patient_},
                           {"ter_wydarzenie/id_wydarzenia", booking},
                           {"ter_wydarzenie/status", "P"},
                           {"zasob/idk_zas", "LEKARZ1"}});
    }

    void BackToList()
    {
        // A visit may have other screens above it, so Esc is repeated until the list (3010) or no
        // activity (0) remains. In the second case the list is started again.
        while (shell.ActivityId() != 3010 && shell.ActivityId() != 0)
            shell.Press("Esc");
        if (shell.ActivityId() == 0)
            shell.Start(3010);
    }

    RunningShell shell{{TPF_Pacjent, TPF_Gabinet}, "lekarz1"};
    int patient_ = 20;
};

TEST_F(OfficeDay, TheListOfPatients)
{
    // The busiest of the doctor's last two weeks holds the same rows on both clinics, and none of the visits that
    // other benchmarks add today.
    const QDate day = db::Scalar<QDate>(R"sql(
        SELECT CAST(dt_pocz AS date) FROM ter_wydarzenie
         WHERE idk_zas = 'LEKARZ1' AND status <> 'O' AND dt_pocz >= current_date - 14 AND dt_pocz < current_date
         GROUP BY 1 ORDER BY count(*) DESC, 1 DESC LIMIT 1)sql");
    // Set before the list starts, so the form is created with the clock already at noon of the
    // chosen day. When two days have equally many bookings, the second sort key picks the later
    // one.
    const FixedClock clock(QDateTime(day, QTime(12, 0)));
    shell.Start(3010);
    auto& list = shell.MainForm<TfWizytaPacjenci>();
    EXPECT_LE(Measure("office: refresh the day's list", [&] { list.RefreshData(); }).statements, 25);
    EXPECT_LE(Measure("office: the list of tomorrow",
                      [&] {
                          list.ApplyPreset(TfWizytaPacjenci::Preset::BookedTomorrow);
                          Settle();
                      })
                  .statements,
              25);
}

TEST_F(OfficeDay, OpeningAndClosingAVisit)
{
    shell.Start(3010);
    // The visits of the runs go again at the end; their bookings take the register's patients from 21 on.
    const KeptNewVisits visits(21, 200);
    int booking = 0;
    // booking is captured by reference in both lambdas: the preparation stores a new id and the
    // measured call reads it. BackToList() comes first because the measured call leaves its visit
    // open.
    const Measurement opening = Measure("office: open a visit", [&] { OpenBooking(booking); }, {.before = [&] {
                                            BackToList();
                                            booking = Book();
                                        }});
    EXPECT_LE(opening.statements, 40);

    const Measurement closing =
        Measure("office: close a visit", [&] { shell.Click("Zakończ wizytę"); }, {.before = [&] {
                    // The first preparation still finds the last visit of the opening runs on
                    // screen. Book() is evaluated before OpenBooking() is entered, so patient_
                    // already matches the new booking.
                    BackToList();
                    OpenBooking(Book());
                    // Gives the visit an interview and a blood pressure, so closing is measured on
                    // a visit with entered data.
                    shell.Fill("wywiad", "Kaszel od tygodnia.");
                    shell.Fill("cisnienie_skurcz", "130");
                }});
    EXPECT_LE(closing.statements, 25);
}

} // namespace

namespace {

// The history is generated by calling its class directly, so a logged-on user is enough and no
// shell is started.
class History : public DemoTest {
protected:
    LoggedOnUser user{{}, "lekarz1"};
};

// Reopening the unnamed namespace in the same file continues the first one, which is why OfficeDay
// can be used here.
TEST_F(OfficeDay, TheTestsList)
{
    shell.Start(3020);
    auto& list = shell.MainForm<TfListaBadan>();
    EXPECT_LE(Measure("office: the tests list", [&] { list.RefreshData(); }).statements, 25);
}

TEST_F(History, TheWholeHistoryOfThePatientWithTheMostVisits)
{
    // Equal visit counts are settled by the lowest id_pac, so the same data gives the same patient
    // on every run.
    const int patient =
        db::Scalar<int>("SELECT id_pac FROM opieka GROUP BY id_pac ORDER BY count(*) DESC, id_pac LIMIT 1");
    THistoriaWizyt history(patient);
    // Without an index, set() switches on every section; the second history below switches on just
    // four, one by one.
    history.sections.set();
    const Measurement whole = Measure("office: the whole history of a patient", [&] { history.Generate(); });
    EXPECT_LE(whole.statements, 25);
    const int visit = db::Scalar<int>("SELECT max(id_opi) FROM opieka WHERE id_pac = :0", patient);
    THistoriaWizyt recent(patient, visit);
    for (const HistorySection section : {HistorySection::VisitData, HistorySection::Interview,
                                         HistorySection::Diagnoses, HistorySection::Prescriptions})
        recent.sections.set(static_cast<int>(section));
    Measure("office: the last visits beside a visit", [&] { recent.Generate(); });
}

} // namespace
