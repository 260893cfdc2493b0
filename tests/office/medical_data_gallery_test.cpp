#include "office/forms/medical_data/medical_data_window.h"
#include "office/forms/medical_data/risk_factors.h"
#include "office/logic/diagnoses.h"
#include "office/logic/visit_lifecycle.h"
#include "office/package.h"
#include "platform/values/clock.h"
#include "support/screens/gallery.h"

TEST_F(Gallery, TfGabinetDaneMed)
{
    user.reset();
    user.emplace(std::vector<Package>{TPF_Gabinet}, "lekarz1");
    constexpr int kPatient = 150;
    for (const auto& [daysAgo, code] : {std::pair{700, "I10"}, std::pair{300, "I10"}, std::pair{40, "J06.9"}}) {
        const QDateTime start(Today().addDays(-daysAgo), QTime(9, 0));
        const int visit = TPF_Gabinet_FunDod::CreateVisit(
            {.patient = kPatient, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
        TPF_Gabinet_FunDod::AddVisitDiagnosis(visit, "ICD10", "ROKON", "ZAS", code);
    }
    Exhibit(*OpenForm<TfGabinetDaneMed>({.keys = {kPatient, 0, QString()}}), "form-TfGabinetDaneMed");
}

TEST_F(Gallery, TfDaneMedWywiady)
{
    db::Execute(R"sql(UPDATE pac_dane_med SET uczulenia = 'Penicylina <1 g', ped_wynik_apgar = 9, wywiad_rodz = 'Matka:
cukrzyca typu 2' WHERE id_pac = 1)sql");
    Exhibit(*OpenForm<TfDaneMedWywiady>({.keys = {1, 0, QString()}}), "form-TfDaneMedWywiady");
}

GALLERY_FORM(TfWywiady, .keys = {1})
