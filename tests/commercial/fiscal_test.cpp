/*
 * Tests what fiscal devices have in common: the arithmetic of a bill, the virtual printer and the
 * choice of a device by the settings. Bills are built in memory and compared to the grosz, while
 * the virtual printer shows its documents as messages that the tests expect beforehand. The device
 * tests write settings and then create the device, for its kind is chosen at that moment.
 */
#include "billing.h"
#include "commercial/logic/fiscal/driver.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <QFile>

namespace {

Decimal D(const char* text)
{
    return *Decimal::Parse(std::string_view(text));
}

// Both discounts apply to one unit. If an amount is given beside the percent, the amount is what
// counts.
TBillItem Item(const char* price, const char* quantity, const char* percent = "0", const char* amount = "0")
{
    return {.name = "PORADA", .quantity = D(quantity), .unitPrice = D(price), .vatLetter = "E",
            .unit = "szt.", .discountPercent = D(percent), .discountAmount = D(amount)};
}

class FiscalDevices : public DemoTest {
protected:
    // The debug file is a setting of the whole application, so it is taken back here; otherwise
    // later tests would also get the virtual printer.
    ~FiscalDevices() override
    {
        ReleaseFiscalDevice();
        AppCtxGeneral().SetDebugIniFile({});
    }

    // Writes the settings alone. A device of another kind appears after the next
    // CreateFiscalDevice.
    static void Configure(const char* type, const char* model)
    {
        WriteSetting("SYSTEM.FISCAL\\ACTIVE", 'X', "1");
        WriteSetting("SYSTEM.FISCAL\\TYPE", 'X', type);
        WriteSetting("SYSTEM.FISCAL\\MODEL", 'X', model);
    }

    /// The switch of the service engineer's file that puts the virtual printer in place of the real one.
    static void SwitchToVirtualPrinter()
    {
        const QString path = ScratchFolder() + "/debug.ini";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("[DEVICES]\nVirtualFiscalPrinter=1\n");
        // Closed before the application is pointed to it, so that the switch is already in the
        // file.
        file.close();
        AppCtxGeneral().SetDebugIniFile(path);
    }
};

} // namespace

TEST(FiscalBill, AnAmountBesideAPercentDecidesTheValueOfAnItem)
{
    // In the first case 10.00 less 10 % is 9.00, twice 18.00, and 5.00 less 1.00 adds 4.00,
    // together 22.00. The third case has no amount, so 15 % comes off the whole 123.40, leaving
    // 104.89.
    const struct {
        std::vector<TBillItem> items;
        const char* total;
        int grosze;
    } cases[] = {
        {{Item("10.00", "2", "10"), Item("5.00", "1", "0", "1.00")}, "22.00", 2200},
        // 15 % of 12,34 was charged as 1,85 a unit, and the payment stored 104,90.
        {{Item("12.34", "10", "15", "1.85")}, "104.90", 10490},
        {{Item("12.34", "10", "15")}, "104.89", 10489},
        {{Item("0.29", "1.5")}, "0.435", 44},
    };
    for (const auto& [items, total, grosze] : cases) {
        const TBill bill{.items = items};
        EXPECT_EQ(bill.Total(), D(total)) << total;
        // Total keeps the fraction of a grosz, as in 0.435; the sum in grosze is rounded to 44.
        EXPECT_EQ(bill.TotalGrosze(), grosze) << total;
    }

    TBill returned{.items = {Item("10.00", "1"), Item("3.00", "1")}};
    // A returned item is subtracted: 10.00 less 3.00.
    returned.items[1].negative = true;
    EXPECT_EQ(returned.Total(), D("7.00"));

    const TBillItem item = Item("0.29", "1.5");
    EXPECT_EQ(item.PriceGrosze(), 29);
    EXPECT_EQ(item.QuantityDecimals(), 1);
    EXPECT_EQ(item.QuantityDigits(), 15);
    EXPECT_EQ(item.ValueGrosze(), 44);
}

TEST_F(FiscalDevices, TheVirtualPrinterShowsTheReceiptAndNumbersItByTheClock)
{
    // The receipt number is made of the date and time, so the clock must stand still for the test
    // to know it.
    const FixedClock clock(QDateTime({2011, 3, 5}, {14, 7, 9}));
    WriteSetting("SYSTEM.FISCAL\\KOD_KASY", 'X', "7");
    TFiscal_Virtual printer;
    EXPECT_EQ(printer.GetUniqueNumber(), "XXX00000000");

    // The virtual printer refuses invoices and leaves the number of the bill untouched.
    TBill invoice{.kind = TBill::Kind::Invoice, .number = "1/2011"};
    EXPECT_EQ(ErrorOf([&] { printer.PrintReceipt(invoice); }), "Nieobsługiwany typ dokumentu.");
    EXPECT_EQ(invoice.number, "1/2011");

    // The first item is worth 18.00 and the second twice 95.00, which makes the 208.00 of the
    // message.
    TBill receipt{.cardPayment = true, .items = {Item("20.00", "1", "10", "2.00"), Item("100.00", "2", "0", "5.00")}};
    ExpectMessage("PORADA \t1 x 20,00 zł \tE\tR: 10,00% = 2,00 zł\r\nPORADA \t2 x 100,00 zł \tE\tR: 5,00 zł\r\n" +
                  QString(35, '-') + "\r\nRazem: \t208,00 zł\r\nSposób zapłaty: \tkarta\r\n" + QString(35, '-') +
                  "\r\nNumer paragonu: \t20110305140709\r\nKod kasy: \t7 ");
    printer.PrintReceipt(receipt);
    EXPECT_EQ(receipt.number, "20110305140709");
    EXPECT_EQ(ShownMessages().back().caption, "Wirtualna drukarka fiskalna");

    WriteSetting("SYSTEM.FISCAL\\KOD_KASY", 'X', "");
    ExpectMessage("Kwota wypłaty: \t150,00 zł");
    printer.PrintCashDocument({TFiscalDocument::Kind::CashOut, "KW/1/2011", D("150.00")});
    // With the register code cleared, its line is left out and the message has one line.
    EXPECT_FALSE(ShownMessages().back().text.contains("\r\n"));
}

TEST_F(FiscalDevices, TheSettingsChooseTheDeviceAndALineThatDoesNotOpenLeavesNone)
{
    CreateFiscalDevice();
    EXPECT_EQ(FiscalDevice(), nullptr);

    Configure(fiscal::kPrinter, fiscal::kElzab);
    // Port 1 is mapped to a path that does not exist, so opening it fails and no device remains.
    WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + ScratchFolder() + "/no-such-line");
    EXPECT_EQ(ErrorOf(CreateFiscalDevice), "Błąd inicjalizacji portu urządzenia fiskalnego.");
    EXPECT_EQ(FiscalDevice(), nullptr);

    Configure(fiscal::kPrinter, fiscal::kPosnet);

    // The switch must be on before the device is created; the virtual printer then takes the place
    // of the Posnet one.
    SwitchToVirtualPrinter();
    CreateFiscalDevice();
    ASSERT_NE(FiscalPrinter(), nullptr);
    EXPECT_FALSE(FiscalDevice()->IsElzab());
    Configure(fiscal::kPrinter, fiscal::kElzab);
    // The model is read from the settings when asked, so the existing device changes its answer
    // without being created again.
    EXPECT_TRUE(FiscalDevice()->IsElzab());
    ExpectMessage("Prawidłowe połączenie z drukarką ELZAB.\r\nNumer unikatowy: XXX00000000.");
    EXPECT_TRUE(FiscalDevice()->TestConnection(IFiscal::Report::WithMessage));

    // With the switch off and an unknown model there is nothing to create, and the former device
    // is gone as well.
    Configure(fiscal::kPrinter, "X");
    AppCtxGeneral().SetDebugIniFile({});
    CreateFiscalDevice();
    EXPECT_EQ(FiscalDevice(), nullptr);

    WriteSetting("SYSTEM.FISCAL\\PARZYSTOSC", 'X', "7");
    EXPECT_EQ(TFiscal_Virtual().GetPortSettings().parity, TPortSettings::Parity::Even);
    WriteSetting("SYSTEM.FISCAL\\KOD_KASY", 'X', "ABC");
    // A register code is cut to two characters, and a cashier code that is not set is two blanks.
    EXPECT_EQ(TFiscal::GetRegisterCode(), "AB");
    EXPECT_EQ(TFiscal::GetCashierCode(), "  ");
}
