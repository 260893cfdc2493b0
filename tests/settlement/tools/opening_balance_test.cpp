/*
 * Checks the opening balance, the table ps_real_wyk_zewn of quantities and values per contract,
 * month and position. One test generates its rows, one adds a row by hand and one deletes the
 * selected rows from the list. All start from the plan that the base fixture provides.
 */
#include "../positions_fixture.h"

#include "core/app_context.h"
#include "platform/values/clock.h"
#include "settlement/forms/tools/opening_balance.h"
#include "support/screens/form_driver.h"

namespace {

// The work year is global to the application, so the destructor sets it back to 0 and later tests
// do not inherit 2012. The clock makes March the month offered by the form.
class OpeningBalance : public PositionsTest {
protected:
    OpeningBalance() { AppCtxGeneral().SetWorkYear(2012); }
    ~OpeningBalance() override { AppCtxGeneral().SetWorkYear(0); }

    static int Rows() { return db::Scalar<int>("SELECT count(*) FROM ps_real_wyk_zewn"); }

    FixedClock clock{QDateTime({2012, 3, 20}, {10, 0})};
};

} // namespace

TEST_F(OpeningBalance, GenerationMakesZeroRowsUpToTheMonthOnce)
{
    {
        auto form = OpenForm<TfROZLGenerujBilansOtwarcia>({.allow = Op::Refresh});
        EXPECT_EQ(form.Read("Umowa:"), "U-NEW") << "the first contract of the year";
        EXPECT_EQ(form.Read("Miesiąc:"), "Marzec");
        // With the contract emptied, generation covers both contracts: two times the months 1 to 3
        // makes 6 rows.
        form.Focus("Umowa:").Press("Delete");
        form.Click("Generuj bilans otwarcia");
    }
    EXPECT_EQ(RowsText("SELECT umowa_nr, count(*), max(miesiac), sum(real_wyk_zewn) FROM ps_real_wyk_zewn"
                       " GROUP BY umowa_nr ORDER BY umowa_nr"),
              "U-NEW|3|3|0; U-OLD|3|3|0");
    // January becomes 5 in both contracts, 10 together. A second run that overwrote existing rows
    // with zero would bring the sum below 10.
    db::Execute("UPDATE ps_real_wyk_zewn SET real_wyk_zewn = 5 WHERE miesiac = 1");
    auto again = OpenForm<TfROZLGenerujBilansOtwarcia>({.allow = Op::Refresh});
    again.Click("Generuj bilans otwarcia");
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(db::Scalar<int>("SELECT sum(real_wyk_zewn) FROM ps_real_wyk_zewn"), 10) << "rows there stay as they are";
}

TEST_F(OpeningBalance, ANewRowMustNameAPlannedPositionNotYetInTheBalance)
{
    // The values are year, contract, month, position, quantity and value; this row is the one that
    // the second save collides with.
    db::Execute("INSERT INTO ps_real_wyk_zewn VALUES (2012, 'U-OLD', 3, 'U-OLD-1', 4, 40)");
    auto form = OpenForm<TfROZLPozycjaBilansuOtwarcia>({.keys = {2012}, .start = Op::New,
                                                        .allow = Op::Refresh | Op::New | Op::Edit});
    EXPECT_EQ(form.Read("Rok umowy:"), "2012");
    form.Fill("Ilość:", "2").Fill("Wartość:", "20");
    ExpectMessage("Pole 'Numer umowy' nie może być puste!");
    form.Press("F9");
    form.Fill("Numer umowy:", "U-OLD").Fill("Miesiąc:", "Marzec").Fill("Kod pozycji:", "U-OLD-1");
    ExpectMessage("Istnieje już taka pozycja bilansu!");
    form.Press("F9");
    // April is free for the same position. The quantity 2 and value 20 typed at the start have
    // survived both refusals and are what gets stored.
    form.Fill("Miesiąc:", "Kwiecień").Fill("Kod pozycji:", "U-OLD-1");
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT miesiac, real_wyk_zewn, real_wart_zewn FROM ps_real_wyk_zewn ORDER BY miesiac"),
              "3|4|40; 4|2|20");
}

TEST_F(OpeningBalance, TheSelectedRowsAreDeletedAndNoOthers)
{
    db::Execute("INSERT INTO ps_real_wyk_zewn SELECT 2012, 'U-NEW', m, 'U-NEW-1', m, 0 FROM generate_series(1, 4) m");
    auto list = OpenForm<TfROZLPrzegladBilansuOtwarcia>({.keys = {2012}, .allow = Op::Refresh | Op::Delete});
    EXPECT_EQ(list.Grid().RowCount(), 4);
    // Rows count from 0 and Control adds to the selection, so rows 1 and 3 are months 2 and 4,
    // leaving 1 and 3.
    list.Grid().SelectRow(1, Qt::ControlModifier);
    list.Grid().SelectRow(3, Qt::ControlModifier);
    ExpectMessage("Czy na pewno usunąć zaznaczone pozycje?", Answer::Yes);
    list.Press("F8");
    Settle();
    EXPECT_EQ(RowsText("SELECT miesiac FROM ps_real_wyk_zewn ORDER BY miesiac"), "1; 3");
    EXPECT_EQ(list.Grid().RowCount(), 2);
}
