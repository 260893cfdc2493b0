// The commercial lists opened as they are every day: unfiltered, over their default period.
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "commercial/forms/bills/patient_bills.h"
#include "commercial/forms/cash_desk/cash_operations.h"
#include "commercial/forms/reviews/commercial_visits.h"
#include "commercial/forms/reviews/liabilities.h"
#include "commercial/forms/reviews/realisation.h"
#include "commercial/forms/summaries/summaries.h"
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

TEST_F(Bills, CashDeskAndReviews)
{
    const Opening browse{.start = Op::Refresh, .allow = Op::Refresh};
    EXPECT_LE(MeasureOpening<TfKomOperacjeKasy>("commercial: open the cash desk's operations", browse).statements, 25);
    EXPECT_LE(MeasureOpening<TfKomPrzegladWizyt>("commercial: open the review of commercial visits", browse).statements,
              25);
    EXPECT_LE(MeasureOpening<TfKomPrzegladZobowiazan>("commercial: open the liabilities", browse).statements, 25);
    EXPECT_LE(MeasureOpening<TfKomPrzegladRealizacjiUmow>("commercial: open the review of contract realisation", browse)
                  .statements,
              25);
    EXPECT_LE(MeasureOpening<TfKomPrzegladRealizacjiUslugPrywatnych>("commercial: open the review of private services",
                                                                      browse)
                  .statements,
              25);
    EXPECT_LE(MeasureOpening<TfKomZestawienieParagonow>("commercial: open the summary of receipts", browse).statements,
              25);
    EXPECT_LE(MeasureOpening<TfKomZestawienieSwiadczen>("commercial: open the summary of services", browse).statements,
              25);
}

} // namespace
