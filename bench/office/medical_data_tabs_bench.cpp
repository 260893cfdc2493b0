// Opening the tabs of a patient's medical data for the patient with the most visits.
#include "bench/support/measure.h"
#include "office/forms/medical_data/diagnoses_tab.h"
#include "office/forms/medical_data/referrals_tab.h"
#include "office/forms/medical_data/treatments.h"
#include "office/forms/medical_data/vaccinations.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class MedicalDataTabs : public DemoTest {
protected:
    static constexpr int kPatient = 1;

    // Tab can't be deduced from the argument, so each call names its form explicitly.
    template <class Tab>
    void MeasureTab(const QString& name)
    {
        const Measurement opened = Measure("medical data: open the " + name, [&] {
            // The tab is destroyed when the lambda returns, so the measured work includes its
            // destruction as well as its opening. Settle() has to run while the tab still exists.
            auto tab = OpenForm<Tab>({.keys = {kPatient, 0, QString()}});
            Settle();
        });
        // The limit holds for each tab on its own. EXPECT lets the remaining tabs be measured
        // after a failure.
        EXPECT_LE(opened.statements, 25) << name.toStdString();
    }

    LoggedOnUser user{{}, "lekarz1"};
};

TEST_F(MedicalDataTabs, Opening)
{
    MeasureTab<TfDaneMedRozpoznania>("diagnoses");
    MeasureTab<TfDaneMedSkierowania>("referrals");
    MeasureTab<TfDaneMedZabiegi>("treatments");
    MeasureTab<TfDaneMedSzczepienia>("vaccinations");
}

} // namespace
