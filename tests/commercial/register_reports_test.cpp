/*
 * Runs the two cash register reports against a scripted register and checks that each opening
 * connects, reads and disconnects again, whether the reading succeeds or fails. The script's data
 * is changed between openings to show that nothing is remembered from the previous one.
 */
#include "commercial/package.h"
#include "support/database.h"
#include "support/devices/scripted_cash_register.h"
#include "support/messages.h"
#include "support/screens/shell.h"

TEST_F(DemoTest, TheRegisterReportsReadTheRegisterEachTimeTheyOpen)
{
    RunningShell shell({TPF_Komercja});
    ExpectMessage("Czynność niedostępna - brak kasy fiskalnej podłączonej do stanowiska.");
    shell.Start(4290);

    auto device = std::make_unique<ScriptedCashRegister>();
    // The ownership passes to SetFiscalDevice below, so this reference is the test's only way to
    // the register, and it must not be used after ReleaseFiscalDevice.
    ScriptedCashRegister& cashRegister = *device;
    SetFiscalDevice(std::move(device));
    ExpectDialog([](FormDriver& report) {
        EXPECT_EQ(report.Title(), "Raport kasy");
        EXPECT_TRUE(report.Shows("KAS00000007"));
        EXPECT_TRUE(report.Shows("123,00"));
        EXPECT_TRUE(report.Shows("20,00"));
        report.Click("Wyjście");
    });
    shell.Start(4290);
    EXPECT_EQ(cashRegister.opened, 1);
    EXPECT_FALSE(cashRegister.IsConnected());

    ExpectDialog([](FormDriver& report) {
        EXPECT_EQ(report.Grid().Column("Nr kasjera"), QStringList({"1", "2"}));
        EXPECT_EQ(report.Grid().Column("Gotówka"), QStringList({"100,00", "-5,00"}));
        report.Click("Wyjście");
    });
    shell.Start(4300);
    EXPECT_EQ(cashRegister.opened, 2);
    EXPECT_FALSE(cashRegister.IsConnected());

    // With no report to read, the window still opens but shows no amounts.
    cashRegister.registerReport.reset();
    ExpectDialog([](FormDriver& report) {
        EXPECT_FALSE(report.Shows("123,00"));
        report.Click("Wyjście");
    });
    shell.Start(4290);

    // A register that stops answering is closed again, and its error is all that is shown.
    cashRegister.readError = "Błąd odczytu raportu z kasy.";
    for (const int report : {4290, 4300}) {
        ExpectMessage("Błąd odczytu raportu z kasy.");
        shell.Start(report);
        EXPECT_FALSE(cashRegister.IsConnected()) << report;
    }
    // Two normal readings, one without a report and two failed ones; the first start came before
    // there was a register.
    EXPECT_EQ(cashRegister.opened, 5);
    ReleaseFiscalDevice();
}
