// A visit's sick note: its page opening, and a note filled in and printed for the employer.
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "office/forms/sick_notes/sick_leave_tab.h"
#include "office/logic/diagnoses.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/paper/fake_printers.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class SickNote : public DemoTest {
protected:
    static constexpr int kDoctor = 13;
    /// Has a workplace once the fixture gives it one, and no notes.
    static constexpr int kPatient = 190;

    SickNote()
    {
        db::Execute("UPDATE instytucja SET nip = '1112223344' WHERE id_inst = -1");
        db::Execute("DELETE FROM pac_miejsca_pracy WHERE id_pac = :0", kPatient);
        db::Execute(R"sql(INSERT INTO pac_miejsca_pracy (id_pac, id_miejsca_pracy, czy_glowne)
                          SELECT :0, id_miejsca_pracy, true FROM miejsca_pracy WHERE nip = '5260001246')sql",
                    kPatient);
        db::Execute("UPDATE pacjent SET nr_dowosob = 'ABC123456' WHERE id_pac = :0", kPatient);
    }

    /// A new visit today, with a diagnosis; the patient has no note that its period would overlap.
    void NewVisit()
    {
        db::Execute("DELETE FROM zwol_lekar WHERE id_pac = :0", kPatient);
        const QDateTime start(Today(), QTime(10, 0));
        visit = TPF_Gabinet_FunDod::CreateVisit(
            {.patient = kPatient, .cell = "1", .leadingUser = kDoctor, .start = start, .end = start.addSecs(900)});
        TPF_Gabinet_FunDod::AddVisitDiagnosis(visit, "ICD10", "ROKON", "ZAS", "J06.9");
    }

    DrivenForm<TfGabinetZwolnienia> OpenTab()
    {
        return OpenForm<TfGabinetZwolnienia>({.keys = {kPatient, visit}, .start = Op::Refresh});
    }

    LoggedOnUser user{{}, "lekarz1"};
    /// What the fixture and the runs change is put back at the end: the patient's notes first, which refer to the
    /// visits, then the patient as the fixture found it, then the visits.
    const KeptNewVisits newVisits{kPatient, kPatient};
    const KeptRows institution{"instytucja", {"id_inst"}, "id_inst = -1"};
    const KeptRows workplaces{"pac_miejsca_pracy", {"id_pac", "id_miejsca_pracy"}, "id_pac = :0", {kPatient}};
    const KeptRows patient{"pacjent", {"id_pac"}, "id_pac = :0", {kPatient}};
    const KeptRows notes{"zwol_lekar", {"id_zwol_lekar"}, "id_pac = :0", {kPatient}};
    FakePrinters printers;
    int visit = 0;
};

TEST_F(SickNote, OpeningAndPrinting)
{
    EXPECT_LE(Measure("sick notes: open the page of a visit", [&] { auto tab = OpenTab(); },
                      {.before = [&] { NewVisit(); }})
                  .statements,
              25);

    std::unique_ptr<DrivenForm<TfGabinetZwolnienia>> tab;
    const auto filled = [&] {
        tab.reset();
        NewVisit();
        tab = std::make_unique<DrivenForm<TfGabinetZwolnienia>>(
            ShowModeless<TfGabinetZwolnienia>({.keys = {kPatient, visit}, .start = Op::Refresh}));
        tab->Fill("08. Niezdolność do pracy od", Today().toString(Qt::ISODate))
            .Fill("10. Liczba dni", "5")
            .Fill("12. Wskazania lekarskie", "chory może chodzić");
    };
    EXPECT_LE(Measure("sick notes: print a new note", [&] { tab->Click("Drukuj zwolnienie"); },
                      {.before = filled})
                  .statements,
              25);
    tab.reset();
}

} // namespace
