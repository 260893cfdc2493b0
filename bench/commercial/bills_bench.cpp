// The commercial lists opened as they are every day: unfiltered, over their default period.
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "commercial/forms/bills/contractor_bill.h"
#include "commercial/forms/bills/patient_bills.h"
#include "commercial/forms/cash_desk/cash_operations.h"
#include "commercial/forms/reviews/commercial_visits.h"
#include "commercial/forms/reviews/liabilities.h"
#include "commercial/forms/reviews/realisation.h"
#include "commercial/forms/summaries/summaries.h"
#include "commercial/package.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

#include <cstdio>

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
    EXPECT_LE(MeasureOpening<TfKomZestawienieZwrotow>("commercial: open the summary of refunds", browse).statements,
              25);
}

/// The first day of the latest month, up to today, that holds commercial visits: mostly this one, but on the first of
/// a month it holds none yet, and on 1 January this year holds none either.
QDate LatestCommercialMonth()
{
    static const QDate month = [] {
        const QDate found = db::Scalar(R"sql(
            SELECT CAST(date_trunc('month', max(dt_od)) AS date) FROM opieka
             WHERE czy_komercyjna AND dt_od < CAST(current_date AS timestamp) + interval '1 day')sql")
                                .AsDate();
        std::printf("The latest month of commercial visits: %s\n", qPrintable(found.toString("yyyy-MM")));
        return found;
    }();
    return month;
}

/// Filters `Form` from "od" to "do" over the whole year of the latest month with commercial visits, as a person
/// widening the period would.
template <class Form>
void MeasureYear(const QString& name)
{
    auto form = OpenForm<Form>({.start = Op::Refresh, .allow = Op::Refresh});
    Settle();
    const int year = LatestCommercialMonth().year();
    Measure(name, [&] {
        form->Filter("od") = QDate(year, 1, 1);
        form->Filter("do") = QDate(year, 12, 31);
        form->ApplyFilter();
        Settle();
    });
}

const char* const kMonths[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                               "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};

/// A year of the reviews and summaries is bulk work: it is measured, and no count of statements is kept.
TEST_F(Bills, ReviewsOfAYear)
{
    MeasureYear<TfKomPrzegladWizyt>("commercial: the review of commercial visits over a year");
    MeasureYear<TfKomPrzegladRealizacjiUslugPrywatnych>("commercial: the review of private services over a year");
    MeasureYear<TfKomZestawienieParagonow>("commercial: the summary of receipts over a year");
    MeasureYear<TfKomZestawienieSwiadczen>("commercial: the summary of services over a year");
    MeasureYear<TfKomZestawienieZwrotow>("commercial: the summary of refunds over a year");
    auto liabilities = OpenForm<TfKomPrzegladZobowiazan>({.start = Op::Refresh, .allow = Op::Refresh});
    Settle();
    Measure("commercial: the liabilities over a year",
            [&] {
                liabilities.Fill("Miesiąc:", "");
                Settle();
            },
            {.before = [&] {
                liabilities.Fill("Miesiąc:", kMonths[Today().month() - 1]);
                Settle();
            }});
}

/// The large clinic's employer contract has a service in every twentieth visit: a month of them is daily work, a year
/// of them bulk work.
TEST_F(Bills, ContractRealisation)
{
    const int contract = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    const QDate month = LatestCommercialMonth();
    const QDate year(month.year(), 1, 1);
    const Opening browse{.start = Op::Refresh, .allow = Op::Refresh};
    const auto keys = [&](QDate from, QDate to) {
        Opening opening = browse;
        opening.keys = {contract, from, to, "SOSNA/1"};
        return opening;
    };
    EXPECT_LE(MeasureOpening<TfKomPrzegladRealizacjiUmow_aux>("commercial: open a contract's services of a month",
                                                              keys(month, month.addMonths(1).addDays(-1)))
                  .statements,
              25);
    MeasureOpening<TfKomPrzegladRealizacjiUmow_aux>("commercial: open a contract's services of a year",
                                                    keys(year, year.addYears(1).addDays(-1)));
    Opening services = browse;
    services.keys = {contract, "SOSNA/1"};
    EXPECT_LE(
        MeasureOpening<TfKomPrzegladRealizacjiUslugUmowy>("commercial: open the realisation of one contract", services)
            .statements,
        25);
    EXPECT_LE(
        MeasureOpening<TfKomRachunekKontr>("commercial: open a new contractor's bill of a month",
                                           {.keys = {{}, contract}, .start = Op::New, .allow = Op::Refresh | Op::Edit})
            .statements,
        25);
}

} // namespace
