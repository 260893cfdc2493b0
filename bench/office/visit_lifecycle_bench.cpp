/*
 * Measures the visit routines by calling them directly, without opening a form: a visit is
 * created, taken up, searched for earlier diagnoses and deleted, and a prescription number is
 * taken. The fixture passes the latest booked visit from step to step, so registration has to come
 * before anything that uses it. Rows that the runs add or change are covered by keepers declared
 * ahead of the measurements.
 */
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "office/logic/prescription_numbers.h"
#include "office/logic/previous_visit.h"
#include "office/logic/referral.h"
#include "office/logic/visit_coupons.h"
#include "office/logic/visit_deletion.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "scheduling/logic/bookings.h"
#include "support/database.h"
#include "support/screens/logged_on.h"

using namespace TPF_Gabinet_FunDod;

class VisitRoutines : public DemoTest {
protected:
    static constexpr int kPatient = 1;

    void Register() { current = CreateVisitFromAppointment(0, kPatient, Now(), "1"); }
    // Needs the visit and booking that Register() left in current; the coupon is looked up by
    // patient.
    void TakeUp() { OpenVisitInOffice(current.visit, current.booking, FindPatientCoupon(kPatient)); }

    LoggedOnUser user{{}, "lekarz1"};
    BookedVisit current;
};

TEST_F(VisitRoutines, FromRegistrationToDeletion)
{
    // The visits of the runs go again at the end, with their bookings and coupons.
    const KeptNewVisits visits(kPatient, kPatient);
    EXPECT_LE(Measure("visits: create", [&] { Register(); }).statements, 25);
    EXPECT_LE(Measure("visits: take up", [&] { TakeUp(); }, {.before = [&] { Register(); }}).statements, 25);
    Measure("visits: diagnoses of the previous one", [&] { GetPreviousVisitDiagnoses(current.visit); });

    // Deleting uses up the visit, so each run needs a fresh one. The referral is added after
    // taking up, and the bookings are undone last, just before the measured deletion.
    const auto prepare = [&] {
        Register();
        TakeUp();
        TSkierowanie::CreateForVisit(current.visit).Insert();
        TPF_Rezerwacje_FunDod::UndoVisitBookings(current.visit);
    };
    EXPECT_LE(Measure("visits: delete", [&] { DeleteVisit(current.visit); }, {.before = prepare}).statements, 50);
}

TEST_F(VisitRoutines, TakingAPrescriptionNumber)
{
    // The database session says who the logged-on doctor is, so the pools kept below and the
    // number taken belong to the same user.
    const int doctor = db::Scalar<int>("SELECT get_dbap_user()");
    // The numbers taken come back to the doctor's pools at the end.
    const KeptRows numbers("pula_recept_numery", {"nr_recepty"},
                           "id_puli IN (SELECT id_puli FROM pula_recept WHERE id_uzytk = :0)", {doctor});
    Measure("visits: take a prescription number", [&] { TPulaRecept::TakeNumber(doctor, "1"); });
}
