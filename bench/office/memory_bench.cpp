// What a visit leaves behind in memory: a thousand of them opened and closed at one desk.
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "data/db.h"
#include "office/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

namespace {

class VisitMemory : public DemoTest {
protected:
    VisitMemory()
    {
        AllowMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
        AllowMessage("Czy na pewno chcesz zakończyć wizytę?", Answer::Yes);
        AllowMessage("grupą dyspanseryjną", Answer::No);
        shell.Start(3010);
    }

    static constexpr int kFirstPatient = 21;
    static constexpr int kLastPatient = 200;

    /// Books a patient of the demo register with the first doctor for now, opens the visit from the day's list, notes
    /// an interview and closes the visit.
    void OpenAndClose()
    {
        patient_ = patient_ % (kLastPatient - kFirstPatient + 1) + kFirstPatient;
        const int booking = db::Scalar<int>(R"sql(
            INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, czy_platnik_nfz,
                                        id_pac, pac_nii)
            SELECT 'LEKARZ1', '1', 'POK1', localtimestamp, localtimestamp + interval '15 minutes', 'P', '1',
                   id_pac, nazwisko || ' ' || imiona
              FROM pacjent WHERE id_pac = :0
            RETURNING id_wydarzenia)sql",
                                            patient_);
        shell.Start(3003, {{"opieka/id_opi", Variant::Null()},
                           {"pacjent/id_pac", patient_},
                           {"ter_wydarzenie/id_wydarzenia", booking},
                           {"ter_wydarzenie/status", "P"},
                           {"zasob/idk_zas", "LEKARZ1"}});
        shell.Fill("wywiad", "Kaszel od tygodnia.");
        shell.Click("Zakończ wizytę");
        while (shell.ActivityId() != 3010 && shell.ActivityId() != 0)
            shell.Press("Esc");
        if (shell.ActivityId() == 0)
            shell.Start(3010);
    }

    RunningShell shell{{TPF_Pacjent, TPF_Gabinet}, "lekarz1"};
    int patient_ = 0;
};

TEST_F(VisitMemory, OpeningAndClosingAThousandTimes)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "It makes its own data.";
    // The thousand visits go again at the end, with their bookings and coupons.
    const KeptNewVisits visits(kFirstPatient, kLastPatient);
    // The first visits fill the caches: dictionaries, fonts, the remembered layouts.
    for (int visit = 0; visit < 20; ++visit)
        OpenAndClose();
    const auto closed = [] { return db::Scalar<int>(R"sql(SELECT count(*) FROM opieka WHERE czy_zamknieta)sql"); };
    const int closedBefore = closed();
    const double before = ResidentMegabytes();
    for (int visit = 0; visit < 1000; ++visit)
        OpenAndClose();
    const double growth = ResidentMegabytes() - before;
    // A growth over visits that never closed would say nothing.
    EXPECT_EQ(closed() - closedBefore, 1000) << "visits closed";
    EXPECT_GT(before, 0) << "the kernel's figures could not be read";
    ReportFigure("office: resident growth over 1,000 visits opened and closed (limit 10)", growth, "MB");
    EXPECT_LT(growth, 10);
}

} // namespace
