// The desk's list of patients' bills, opened as it is every day: unfiltered.
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "commercial/forms/bills/patient_bills.h"
#include "commercial/package.h"
#include "support/database.h"
#include "support/screens/logged_on.h"

namespace {

class Bills : public DemoTest {
protected:
    LoggedOnUser user{{TPF_Komercja}};
};

TEST_F(Bills, PatientBills)
{
    EXPECT_LE(MeasureOpening<TfKomPrzegladRachunkowPac>("commercial: open the list of patients' bills",
                                                        {.start = Op::Refresh, .allow = Op::Refresh})
                  .statements,
              25);
}

} // namespace
