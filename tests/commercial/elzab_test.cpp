/*
 * Tests the ELZAB printer driver down to its bytes, first by the records it builds and then over a
 * line to a simulated printer. The simulator records the commands it receives and can refuse a
 * chosen one or act as unplugged. A test sends a document, compares the sequence and data of the
 * commands, and checks what the driver left in the bill. One test goes through logon and the shell
 * to show how users meet a printer that is missing, ready or switched off in the settings.
 */
#include "admin/package.h"
#include "billing.h"
#include "commercial/logic/fiscal/elzab_printer.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "commercial/package.h"
#include "data/settings/setting.h"
#include "support/database.h"
#include "support/devices/elzab_simulator.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"
#include "support/screens/shell.h"

#include <optional>

namespace {

// The result of Parse is used without a check, so the text must be a valid number.
Decimal D(const char* text)
{
    return *Decimal::Parse(std::string_view(text));
}

// The amount is a discount on one unit, not on the whole item: 1 with a quantity of 3 takes off
// 3.00.
TBillItem Item(const char* price, const char* quantity, const char* amount = "0")
{
    return {.name = "Porada",
            .quantity = D(quantity),
            .unitPrice = D(price),
            .vatLetter = "A",
            .unit = "szt.",
            .discountAmount = D(amount)};
}

class ElzabPrinter : public DemoTest {
protected:
    ElzabPrinter()
    {
        ConnectFiscalDevice(fiscal::kPrinter, fiscal::kElzab, simulator.Device(), "300");
        WriteSetting("SYSTEM.FISCAL\\KOD_KASY", 'X', "K1");
    }
    // The device goes first, while the simulator at the other end of its line is still there.
    ~ElzabPrinter() override { ReleaseFiscalDevice(); }

    // Connects the device and then forgets the commands exchanged while connecting, so that a test
    // sees just those of its own documents.
    IFiscal& Printer()
    {
        CreateFiscalDevice();
        simulator.ClearCommands();
        return *FiscalPrinter();
    }

    ElzabSimulator simulator;
};

} // namespace

TEST(ElzabRecords, AreLaidOutToTheByte)
{
    const QByteArray record = TFiscal_Elzab::ItemRecord(Item("12.30", "1"));
    // The layout is fixed: sign at 0, name from 1, quantity from 42, its decimal places at 46,
    // price from 51, VAT rate at 56 and value from 57.
    ASSERT_EQ(record.size(), 61);
    EXPECT_EQ(record.mid(1, 6), "Porada");
    // The price is in grosze with the lowest byte first: 12.30 is 1230, which is 04CE in
    // hexadecimal.
    EXPECT_EQ(record.mid(51, 4), QByteArray("\xce\x04\x00\x00", 4));
    EXPECT_EQ(record.mid(42, 5), QByteArray("\x01\x00\x00\x00\x00", 5));
    EXPECT_EQ(record[56], 1);
    EXPECT_EQ(record.mid(57, 4), TFiscal_Elzab::Number(1230));

    // A quantity goes as a whole number and a count of decimals, so 1.5 is 15 with 1. The value is
    // rounded to whole grosze: 0.29 times 1.5 is 0.435, sent as 44.
    const struct {
        const char* price;
        const char* quantity;
        qint64 digits;
        int decimals;
        qint64 value;
    } quantities[] = {{"0.29", "1", 1, 0, 29}, {"0.29", "1.5", 15, 1, 44}, {"10", "0.25", 25, 2, 250}};
    for (const auto& [price, quantity, digits, decimals, value] : quantities) {
        const QByteArray item = TFiscal_Elzab::ItemRecord(Item(price, quantity));
        EXPECT_EQ(item.mid(42, 4), TFiscal_Elzab::Number(digits)) << quantity;
        EXPECT_EQ(item[46], decimals) << quantity;
        EXPECT_EQ(item.mid(57, 4), TFiscal_Elzab::Number(value)) << quantity;
    }
    TBillItem returned = Item("1", "1");
    returned.negative = true;
    returned.vatLetter = "G";
    EXPECT_EQ(TFiscal_Elzab::ItemRecord(returned)[0], '-');
    // The rate is sent as a number, 5 for the letter G, where A above gave 1.
    EXPECT_EQ(TFiscal_Elzab::ItemRecord(returned)[56], 5);

    const QByteArray empty = TFiscal_Elzab::CashDocumentBlock({TFiscalDocument::Kind::CashIn, {}, D("150")});
    // Without a document number the block has 11 bytes: four of text, four of amount and three at
    // the end. The number KW/1 in the next check adds its four characters and three more.
    EXPECT_EQ(empty, "4040" + TFiscal_Elzab::Number(15000) + "\n\x1bQ");
    EXPECT_EQ(TFiscal_Elzab::CashDocumentBlock({TFiscalDocument::Kind::CashOut, "KW/1", D("1")}).size(), 18);
    EXPECT_EQ(TFiscal_Elzab::StatusText(4), "Konieczne wykonanie raportu dobowego.");
    EXPECT_EQ(TFiscal_Elzab::StatusText(42), "Brak informacji o możliwości wystawienia paragonu.");
}

TEST_F(ElzabPrinter, ALogonWithoutItGoesOnAndTheTestAfterwardsSaysItIsReady)
{
    simulator.SetUnplugged(true);
    std::optional<LoggedOnUser> user;
    // The failure is shown as a message and the logon still completes, leaving the program without
    // a device.
    ExpectMessage("Błąd odczytu danych z urządzenia");
    user.emplace(std::vector<Package>{TPF_Komercja});
    EXPECT_EQ(ShownMessages().back().caption, kFiscalDeviceCaption);
    EXPECT_EQ(FiscalDevice(), nullptr);
    user.reset();

    user.reset();

    simulator.SetUnplugged(false);
    RunningShell shell({TPF_SysAdmin, TPF_Komercja});
    ASSERT_NE(FiscalDevice(), nullptr);
    EXPECT_EQ(FiscalDevice()->GetUniqueNumber(), "ELZ00000042");
    ExpectMessage("Prawidłowo połączono z urządzeniem.\n\rMożna wystawić paragon.");
    shell.Start(1024).Click("Sprawdź połączenie");
    EXPECT_EQ(ShownMessages().back().caption, kFiscalDeviceCaption);

    // A setting saved on the screen connects the desk anew: this one names no device.
    shell.Press("Ctrl+F").Type("SYSTEM.FISCAL\\ACTIVE").Press("Enter");
    // The answer to the dialog has to be prepared before F6 opens it.
    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Dla instalacji:", "Nie").Press("F9"); });
    shell.Press("F6");
    EXPECT_EQ(FiscalDevice(), nullptr);
    // The same button now reports that there is no communication, since no device is left to ask.
    ExpectMessage("Brak komunikacji z urządzeniem.");
    shell.Click("Sprawdź połączenie");
}

TEST_F(ElzabPrinter, PrintsAReceiptWithItsDiscountsAndTakesItsNumber)
{
    IFiscal& printer = Printer();
    TBill bill{.items = {Item("100", "1"), Item("12", "3", "1")}};
    printer.PrintReceipt(bill);
    // The two items are the two 5s, followed by the discount, the total and the payment. The
    // receipt is closed with $, and f then asks for its number.
    EXPECT_EQ(simulator.CommandBytes(), QList<int>({'C', '!', 5, 5, 24, 7, 129, '$', 'f'}));
    const auto commands = simulator.Commands();
    // The setting K1 is filled with blanks to four characters.
    EXPECT_EQ(commands[0].data, "K1  ");
    // One zloty a unit off three units.
    EXPECT_EQ(commands[4].data, '-' + TFiscal_Elzab::Number(300));
    // 100.00 and three times 12.00 less the discount of 3.00 make 133.00, sent as 13300 grosze.
    // The payment carries the same sum.
    EXPECT_EQ(commands[5].data, TFiscal_Elzab::Number(13300));
    EXPECT_EQ(commands[6].data, '\x01' + QByteArray("Gotowka").leftJustified(13, ' ') + TFiscal_Elzab::Number(13300));
    EXPECT_EQ(bill.number, "12345");

    simulator.ClearCommands();
    // The printer refuses the discount, so the receipt ends with # in place of $, and the bill
    // gets no number.
    simulator.RefuseNext(24, 0);
    TBill refused{.items = {Item("12", "3", "1")}};
    EXPECT_EQ(ErrorOf([&] { printer.PrintReceipt(refused); }), "Błąd podczas wystawiania paragonu");
    EXPECT_EQ(simulator.CommandBytes().back(), '#');
    EXPECT_TRUE(refused.number.isEmpty());

    simulator.ClearCommands();
    TBill invoice{.kind = TBill::Kind::Invoice,
                  .number = "F/1/2026",
                  .taxNumber = "1234567890",
                  .buyer = "Firma\nul. Długa 1\n00-950 Warszawa",
                  .items = {Item("100", "1")}};
    printer.PrintReceipt(invoice);
    // An invoice brings its own number, so the sequence ends with $ and no f follows to ask for
    // one.
    EXPECT_EQ(simulator.CommandBytes(), QList<int>({'C', 'M', -1, 'N', 'O', 5, 7, 129, '$'}));
    EXPECT_EQ(simulator.Commands()[2].data, QByteArray("F/1/2026").leftJustified(20, ' '));
    // The buyer's lines take 40 bytes each, so the second starts at 40. The letter ł goes as the
    // single byte B3.
    EXPECT_EQ(simulator.Commands()[3].data.mid(40, 40), QByteArray("ul. D\xb3uga 1").leftJustified(40, ' '));
    EXPECT_EQ(invoice.number, "F/1/2026");

    simulator.RefuseNext(-1);
    EXPECT_EQ(ErrorOf([&] { printer.PrintReceipt(invoice); }), "Parametr zawiera nieprawidłowy znak");
}

TEST_F(ElzabPrinter, AReceiptClosedWithoutItsNumberIsKnownToBePrintedAndCashDocumentsArePrinted)
{
    IFiscal& printer = Printer();
    // The receipt is closed by the time f is refused. The error has a type of its own, so that a
    // caller can tell a printed receipt from a failed one and does not print it twice.
    simulator.RefuseNext('f', 0x15);
    TBill bill{.items = {Item("100", "1")}};
    EXPECT_THROW(printer.PrintReceipt(bill), EReceiptNumberUnread);

    simulator.ClearCommands();
    printer.PrintCashDocument({TFiscalDocument::Kind::CashOut, "KW/1/2026", D("20.5")});
    printer.DailyReport();
    EXPECT_EQ(simulator.CommandBytes(), QList<int>({'C', 's', '%'}));
    EXPECT_EQ(simulator.Commands()[1].data,
              TFiscal_Elzab::CashDocumentBlock({TFiscalDocument::Kind::CashOut, "KW/1/2026", D("20.5")}));
    // Refusing the report itself gives an ordinary error text.
    simulator.RefuseNext('%', 0x15);
    EXPECT_EQ(ErrorOf([&] { printer.DailyReport(); }), "Błąd rozkazu urządzenia");
}
