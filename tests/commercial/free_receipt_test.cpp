/*
 * Tests a receipt typed in by hand at the "Paragon" button, with no visit or patient opened first.
 * The fixture holds the shell, a helper that types one row, and the vector into which
 * RecordingPrinter puts what it is given. The tests that print put a printer in place before the
 * click, then look at what reached it or at what stayed in the grid.
 */
#include "billing.h"
#include "commercial/forms/receipt/activities.h"
#include "commercial/package.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

/// Keeps what it was given to print.
class RecordingPrinter : public TFiscal_Virtual {
public:
    // Only the reference is kept: the printer itself is moved away into WithFiscalPrinter, so the
    // test reads the result from the fixture's vector.
    explicit RecordingPrinter(std::vector<TBill>& printed) : printed_(printed) {}
    void PrintReceipt(TBill& bill) override { printed_.push_back(bill); }

private:
    std::vector<TBill>& printed_;
};

class FreeReceipt : public DemoTest {
protected:
    void TypeLine(const QString& name, const QString& price)
    {
        shell.Click("Dodaj pozycję");
        shell.Grid().Fill("Nazwa", name).Fill("Cena", price);
    }

    RunningShell shell{{TPF_Komercja}};
    std::vector<TBill> printed;
};

} // namespace

TEST_F(FreeReceipt, AnInvoiceGoesWithItsNumberAndNoMadeUpBuyer)
{
    const WithFiscalPrinter printer(std::make_unique<RecordingPrinter>(printed));
    shell.Click("Paragon");
    EXPECT_EQ(shell.Read("Rodzaj:"), "Paragon");
    EXPECT_FALSE(shell.IsEditable("Numer:"));
    // Announced before the click that raises it. This attempt has no rows and prints nothing, so
    // the final count of one bill covers the second click alone.
    ExpectMessage("Brak pozycji dla wydruku");
    shell.Click("Drukuj");

    TypeLine("Kserokopia dokumentacji", "12,50");
    // Only name and price were typed; the quantity 1, the unit and the letter A were filled in by
    // the form.
    EXPECT_EQ(shell.Grid().Rows(), QStringList({"Kserokopia dokumentacji | 1 | 12,50 zł | szt. | A | "}));
    shell.Fill("Rodzaj:", "Faktura").Fill("Numer:", "FV/7/2026");
    TypeLine("Opis badania", "30,00");
    shell.Click("Drukuj");

    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].kind, TBill::Kind::Invoice);
    EXPECT_EQ(printed[0].number, "FV/7/2026");
    EXPECT_EQ(printed[0].taxNumber, "");
    EXPECT_EQ(printed[0].buyer, "");
    ASSERT_EQ(printed[0].items.size(), 2u);
    EXPECT_EQ(printed[0].items[1].name, "Opis badania");
    EXPECT_EQ(printed[0].items[1].unitPrice, 30);
    EXPECT_EQ(printed[0].items[0].unit, "szt.");
    // A printed receipt empties the grid, whereas a refused one keeps its row, as the next test
    // shows.
    EXPECT_EQ(shell.Grid().RowCount(), 0);
}

TEST_F(FreeReceipt, WhatTheDeviceRefusesStaysToBePrinted)
{
    const WithFiscalPrinter printer(std::make_unique<JammedPrinter>());
    shell.Click("Paragon");
    TypeLine("Kserokopia dokumentacji", "12,50");
    ExpectMessage("Brak papieru w drukarce fiskalnej.");
    shell.Click("Drukuj");
    EXPECT_EQ(shell.Grid().RowCount(), 1);
}

TEST_F(FreeReceipt, NeedsAFiscalDevice)
{
    ExpectMessage("Brak zainicjowanego połączenia z urządzeniem fiskalnym.");
    shell.Click("Paragon");
    EXPECT_EQ(shell.ActivityId(), 0);
}
