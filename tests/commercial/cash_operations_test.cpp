/*
 * Exercises money put into and taken out of the cash desk outside a visit, together with the
 * balance and the daily report. The cash forms go through the fiscal printer before they save, so
 * each test installs a printer before it opens one of them, and a refusing printer leaves no row
 * behind. Cash-ins are numbered in the same yearly series as the payments of visits.
 */
#include "billing.h"
#include "commercial/forms/cash_desk/cash_operations.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"
#include "support/screens/shell.h"

namespace {

class CashOperations : public DemoTest {
protected:
    static int CashIns() { return db::Scalar<int>("SELECT count(*) FROM kom_wplaty"); }
};

} // namespace

TEST_F(CashOperations, ACashInIsPrintedBeforeItIsSavedAndNumberedWithThePayments)
{
    // Without a fiscal printer the activity refuses to start and the shell stays at activity 0;
    // the same call succeeds once the printer below is installed.
    RunningShell shell({TPF_Komercja});
    ExpectMessage("Czynność niedostępna - brak drukarki fiskalnej podłączonej do stanowiska.");
    shell.Start(4230);
    EXPECT_EQ(shell.ActivityId(), 0);

    const WithFiscalPrinter printer;
    // A payment of the clinic's own numbered 7 this year comes before.
    CommercialVisit visit;
    const int payment = visit.Pay({visit.AddService("EKG")});
    db::Execute("UPDATE opieka_platnosci SET nr_w_roku = 7 WHERE id_platnosci = :0", payment);
    shell.Start(4230);
    {
        auto cashIn = OpenForm<TfKomWplata>({.start = Op::New, .allow = Op::Refresh | Op::Edit});
        EXPECT_EQ(cashIn.Read("Numer w roku:"), "8");
        EXPECT_EQ(cashIn.Read("Nr wpłaty:"), "KP/8/" + ThisYear());
        // Number 7 is held by a payment of a visit, not by a cash-in, so the check looks beyond
        // the cash-ins. It also comes before the check of the amount, which is still empty here.
        cashIn.Fill("Numer w roku:", "7");
        ExpectMessage("Wpłata o podanym numerze już istnieje.");
        cashIn.Press("F9");
        cashIn.Fill("Numer w roku:", "8");
        ExpectMessage("Brak kwoty wpłaty.");
        cashIn.Press("F9");
        cashIn.Fill("Kwota:", "200").Fill("Tytuł wpłaty:", "Pogotowie kasowe");
        ExpectMessage("Kwota wpłaty: \t200,00 zł");
        cashIn.Press("F9");
        EXPECT_FALSE(cashIn.IsOpen());
    }
    shell.Press("F3");
    // The || operator gives null if one part is null, so this also proves that number, amount and
    // printer were stored.
    EXPECT_EQ(db::Scalar<QString>("SELECT numer || ' ' || kwota || ' ' || nr_drukarki FROM kom_wplaty"),
              "KP/8/" + ThisYear() + " 200.00 XXX00000000");
    EXPECT_EQ(shell.Grid().Cell("Nr wydruku"), "KP/8/" + ThisYear());

    ExpectDialog([](FormDriver& cashIn) {
        EXPECT_FALSE(cashIn.IsEditable("Kwota:"));
        cashIn.Press("Esc");
    });
    shell.Press("F6");

    ExpectDialog([](FormDriver& balance) {
        EXPECT_TRUE(balance.Shows("XXX00000000"));
        EXPECT_TRUE(balance.Shows("200,00"));
        balance.Press("Esc");
    });
    shell.Click("Stan kasy");

    ExpectMessage("Czy na pewno wydrukować raport dobowy?", Answer::No);
    shell.Click("Raport dobowy");
}

TEST_F(CashOperations, ACashOutThatThePrinterRefusesIsNotSaved)
{
    LoggedOnUser user{{TPF_Komercja}};
    const WithFiscalPrinter printer(std::make_unique<JammedPrinter>());
    auto cashOut = OpenForm<TfKomWyplata>({.start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(cashOut.Read("Nr wypłaty:"), "KW/1/" + ThisYear());
    cashOut.Fill("Kwota:", "20");
    ExpectMessage("Brak papieru w drukarce fiskalnej.");
    cashOut.Press("F9");
    EXPECT_TRUE(cashOut.IsOpen());
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_wyplaty"), 0);
}

TEST_F(CashOperations, AQuietDayBalancesAtNothing)
{
    LoggedOnUser user{{TPF_Komercja}};
    const WithFiscalPrinter printer;
    auto balance = OpenForm<TfKomStanKasy>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(balance.Read("Stan kasy:"), "0,00");
    EXPECT_EQ(balance.Read("PTU A:"), "0,00");
}
