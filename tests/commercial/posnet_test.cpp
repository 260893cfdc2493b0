/*
 * Drives the Posnet fiscal printer driver against the simulator and compares the frames it sends,
 * byte by byte where the layout matters. Static helpers for frames, amounts and letters are tested
 * without a device. The fixture tests print receipts, make chosen commands fail or cut the line at
 * one of them, and then look at the error, the bill's number and the recorded commands. Frames are
 * checked by index, so the list is cleared before the step under test.
 */
#include "billing.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "commercial/logic/fiscal/posnet_printer.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/devices/posnet_simulator.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <QElapsedTimer>

namespace {

// The text must be a valid decimal with a dot, because the parsed value is taken directly.
Decimal D(const char* text)
{
    return *Decimal::Parse(std::string_view(text));
}

// Left at their defaults, percent and amount mean a line without a discount.
TBillItem Item(const QString& name, const char* price, const char* quantity, const char* percent = "0",
               const char* amount = "0")
{
    return {.name = name,
            .quantity = D(quantity),
            .unitPrice = D(price),
            .vatLetter = "A",
            .unit = "szt.",
            .discountPercent = D(percent),
            .discountAmount = D(amount)};
}

/// A desk whose fiscal printer is a Posnet on the simulator's line.
class PosnetPrinter : public DemoTest {
protected:
    PosnetPrinter()
    {
        ConnectFiscalDevice(fiscal::kPrinter, fiscal::kPosnet, simulator.Device(), "400");
        // This code comes back in the frames: at the head of the receipt's closing arguments and
        // in the cash documents.
        WriteSetting("SYSTEM.FISCAL\\KOD_KASY", 'X', "K1");
    }
    ~PosnetPrinter() override { ReleaseFiscalDevice(); }

    // Created on demand and not in the constructor, so a test can change settings or cut the line
    // first. Creation itself exchanges frames with the printer; they are cleared so that a test
    // counts from its own first frame.
    IFiscal& Printer()
    {
        CreateFiscalDevice();
        simulator.ClearFrames();
        return *FiscalPrinter();
    }

    // Constructed before the fixture's constructor body, which needs its device path, and
    // destroyed after the device has been released.
    PosnetSimulator simulator;
};

} // namespace

TEST(PosnetFrames, CarryTheirChecksumAndAmountsAndLettersInThePrintersForm)
{
    // The checksum starts at ff and takes the exclusive or of the bytes between the marks: 0$e
    // gives 8E and 3#e gives 8A. A command that is not two characters long yields an empty frame.
    EXPECT_EQ(TFiscal_Posnet::Frame("$e", {0}, {}), QByteArray("\x1bP0$e8E\x1b\\"));
    EXPECT_EQ(TFiscal_Posnet::Frame("#e", {3}, {}), QByteArray("\x1bP3#e8A\x1b\\"));
    EXPECT_EQ(TFiscal_Posnet::Frame("$lx", {1}, "a"), QByteArray());

    // Whole amounts lose their decimals, even 100.00, and others get exactly two: 12.5 becomes
    // 12.50 and 0.435 is rounded to 0.44.
    const struct {
        const char* amount;
        const char* text;
    } amounts[] = {{"12", "12"}, {"12.5", "12.50"}, {"0", "0"}, {"0.435", "0.44"}, {"100.00", "100"}};
    for (const auto& [amount, text] : amounts)
        EXPECT_EQ(TFiscal_Posnet::AmountText(D(amount)), QByteArray(text)) << amount;

    // A Polish letter becomes one byte of the printer's own code, while plain letters such as d
    // and W stay as they are.
    EXPECT_EQ(TFiscal_Posnet::PrinterText("Łódź ŻÓŁW"), QByteArray("\x9c\xa2\x64\xa6 \xa1\xa3\x9cW"));
    // A control character in a name would end the field and begin a command of its own.
    EXPECT_EQ(TFiscal_Posnet::PrinterText("Porada\x1b"
                                          "P\r1"),
              QByteArray("Porada P 1"));
}

TEST_F(PosnetPrinter, PrintsAReceiptFrameByFrameAndTakesItsNumber)
{
    IFiscal& printer = Printer();
    EXPECT_EQ(printer.GetUniqueNumber(), "ABC12345678");
    EXPECT_FALSE(printer.IsCashRegister());
    EXPECT_FALSE(printer.IsElzab());

    TBill bill{.items = {Item("Porada", "100.00", "1")}};
    printer.PrintReceipt(bill);
    // A cancel comes first, in case a transaction was left open, then the opening, the line, the
    // closing and finally the query for the number.
    EXPECT_EQ(simulator.Commands(), QByteArrayList({"$e", "$h", "$l", "$x", "#s"}));
    const auto frames = simulator.Frames();
    EXPECT_EQ(frames[2].body, QByteArray("1;0$lPorada\r1\rA/100/100/0/E4"));
    // Position 4 marks payment in cash. With cardPayment set it drops to 0 and position 5 becomes
    // 1, as the second receipt shows.
    EXPECT_EQ(frames[3].parameters, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames[3].arguments, QByteArray("K1  ") + QByteArray(9, '\r') + "100/0/100/100//////");
    EXPECT_EQ(simulator.BadChecksums(), 0);
    // The number is read back from the printer, which counts a receipt when its closing succeeds.
    EXPECT_EQ(bill.number, "1");

    simulator.ClearFrames();
    TBill byCard{.cardPayment = true, .items = {Item("Porada", "100.00", "1")}};
    printer.PrintReceipt(byCard);
    EXPECT_EQ(simulator.Frames()[3].parameters[4], 0);
    EXPECT_EQ(simulator.Frames()[3].parameters[5], 1);
    EXPECT_EQ(byCard.number, "2");
}

TEST_F(PosnetPrinter, AStatusThatRefusesTheDocumentCancelsTheReceipt)
{
    IFiscal& printer = Printer();
    const struct {
        QByteArray command;
        int status;
        const char* error;
    } cases[] = {
        {"$l", 18,
         "Błędne oznaczenie stawki PTU (lub brak), próba sprzedaży w stawce nieaktywnej\rlub próba "
         "sprzedaży towaru zablokowanego."},
        {"$h", 6, "Błąd operacji z pamięcią fiskalną."},
        // Not in the printer's list, or listed for another command: still the printer did not take the frame.
        {"$x", 200, "Błąd drukarki fiskalnej nr 200."},
        {"$l", 82, "Błąd drukarki fiskalnej nr 82."},
        {"$x", 7, "Błąd drukarki fiskalnej nr 7."},
    };
    for (const auto& [command, status, error] : cases) {
        simulator.ClearFrames();
        // Used up by the first frame with this command, so the cancel that follows is answered
        // normally.
        simulator.FailNext(command, status);
        TBill bill{.items = {Item("Porada", "100.00", "1")}};
        EXPECT_EQ(ErrorOf([&] { printer.PrintReceipt(bill); }), error) << command.data();
        // Whatever step was refused, the last frame must be the cancel, and the bill must stay
        // without a number.
        EXPECT_EQ(simulator.Commands().back(), "$e") << command.data();
        EXPECT_EQ(simulator.Frames().back().parameters, std::vector<int>{0});
        EXPECT_TRUE(bill.number.isEmpty());
    }
    // The cancel of a transaction that was never open follows the printer's list.
    simulator.FailNext("$e", 200);
    // The failure meets the cancel sent ahead of the receipt. Status 200 is an error for $x above,
    // yet here the receipt goes on and gets its number.
    TBill bill{.items = {Item("Porada", "100.00", "1")}};
    printer.PrintReceipt(bill);
    EXPECT_FALSE(bill.number.isEmpty());
}

TEST_F(PosnetPrinter, DiscountsAreSentAsTheyWereCharged)
{
    IFiscal& printer = Printer();
    // The second parameter is the kind of discount: 0 none, 1 an amount, 2 a percent. In the third
    // case 1 a unit on 3 units gives 3. In the last, 10 % of 40 is 4, the same as 2 units at 2, so
    // the percent is sent.
    const struct {
        TBillItem item;
        const char* line;
    } cases[] = {
        {Item("A", "10.5", "2"), "1;0$lA\r2\rA/10.50/21/0/"},
        {Item("A", "20", "1", "10"), "1;2$lA\r1\rA/20/20/10/"},
        // Charged per unit, so the line loses it as many times as it has units.
        {Item("A", "12", "3", "0", "1"), "1;1$lA\r3\rA/12/36/3/"},
        // 15 % of 123,40 is 18,51, but 1,85 a unit was charged: the amount decides.
        {Item("A", "12.34", "10", "15", "1.85"), "1;1$lA\r10\rA/12.34/123.40/18.50/"},
        // Where the percent comes to the charged grosze, the printer is given the percent.
        {Item("A", "20", "2", "10", "2"), "1;2$lA\r2\rA/20/40/10/"},
    };
    for (const auto& [item, line] : cases) {
        simulator.ClearFrames();
        TBill bill{.items = {item}};
        printer.PrintReceipt(bill);
        const QByteArray body = simulator.Frames()[2].body;
        // The two checksum digits are cut off here; the simulator verifies them, and the count is
        // checked after the loop.
        EXPECT_EQ(body.chopped(2), QByteArray(line));
    }
    EXPECT_EQ(simulator.BadChecksums(), 0);
}

// The line dies at the number query, after $x was accepted. A separate exception type lets the
// caller tell this from a refused receipt, and no cancel follows, since the sale is already
// closed.
TEST_F(PosnetPrinter, AReceiptWhoseNumberDoesNotComeIsKnownToBePrinted)
{
    IFiscal& printer = Printer();
    simulator.UnplugAt("#s");
    TBill bill{.items = {Item("Porada", "100.00", "1")}};
    EXPECT_THROW(printer.PrintReceipt(bill), EReceiptNumberUnread);
    EXPECT_EQ(simulator.Commands(), QByteArrayList({"$e", "$h", "$l", "$x", "#s"}));
}

TEST_F(PosnetPrinter, TestsTheLineAndProgramsRatesReportsAndCashDocuments)
{
    // Fixes the date that the rates and the daily report carry, sent as 12, 3, 5 for 5 March 2012.
    const FixedClock clock(QDateTime({2012, 3, 5}, {10, 0}));
    IFiscal& printer = Printer();
    ExpectMessage("Prawidłowo połączono z urządzeniem (model/wersja): POSNET THERMAL 5.01");
    EXPECT_TRUE(printer.TestConnection(IFiscal::Report::WithMessage));
    EXPECT_EQ(ShownMessages().back().caption, kFiscalDeviceCaption);

    // These are the single bytes with which the simulator answers a status query. Even a byte that
    // does arrive, 0x00, is reported as no communication.
    const struct {
        unsigned char status;
        const char* problem;
    } statuses[] = {{0x00, "Brak komunikacji z drukarką"},
                    {0x06, "Brak papieru lub rozładowany akumulator"},
                    {0x05, "Błąd mechanizmu lub/i sterownika"}};
    for (const auto& [status, problem] : statuses) {
        simulator.SetStatusByte(status);
        ExpectMessage(problem);
        EXPECT_FALSE(printer.TestConnection(IFiscal::Report::WithMessage));
    }

    simulator.ClearFrames();
    // The rate -1 is sent as 100. The first parameter of the frame is the number of rates, 5,
    // ahead of the date.
    printer.ProgramVatRates({23, 8, 5, 0, -1});
    printer.DailyReport();
    printer.PrintCashDocument({TFiscalDocument::Kind::CashIn, "KP/1/2012", D("150.5")});
    printer.PrintCashDocument({TFiscalDocument::Kind::CashOut, "KW/1/2012", D("20")});
    QElapsedTimer wait;
    wait.start();
    // These commands get no answer, so the calls can return before the simulator has read the
    // frames. The wait ends with the fourth frame or after two seconds.
    while (simulator.Frames().size() < 4 && wait.elapsed() < 2000)
        ;
    const auto frames = simulator.Frames();
    // Stops the test here if a frame is lacking, since the checks below index up to 3.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].command, "$d");
    EXPECT_EQ(frames[0].parameters, (std::vector<int>{5, 12, 3, 5}));
    EXPECT_EQ(frames[0].arguments, QByteArray("23/8/5/0/100/"));
    EXPECT_EQ(frames[1].command, "#r");
    EXPECT_EQ(frames[1].parameters, (std::vector<int>{12, 3, 5}));
    EXPECT_EQ(frames[2].command, "#i");
    // The amount comes first and the code K1 after it; the document's own number is not among the
    // arguments.
    EXPECT_EQ(frames[2].arguments, QByteArray("150.50/K1\r  \r"));
    EXPECT_EQ(frames[3].command, "#d");
    EXPECT_EQ(simulator.BadChecksums(), 0);
}

TEST_F(PosnetPrinter, APrinterThatDoesNotAnswerIsNotConnected)
{
    // A path that does not exist fails at opening the port, before any frame is sent, and leaves
    // no device behind.
    WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + ScratchFolder() + "/no-such-line");
    EXPECT_EQ(ErrorOf(CreateFiscalDevice), "Błąd inicjalizacji portu urządzenia fiskalnego.");
    EXPECT_EQ(FiscalDevice(), nullptr);

    WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + simulator.Device());
    // Now the port opens, but the printer falls silent at #e, a command sent while the device is
    // being created. The missing answer must raise a different error and do so within two seconds.
    simulator.UnplugAt("#e");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ErrorOf(CreateFiscalDevice), "Błąd wykonywania rozkazu urządzenia");
    EXPECT_EQ(FiscalDevice(), nullptr);
    EXPECT_LT(timer.elapsed(), 2000);
}
