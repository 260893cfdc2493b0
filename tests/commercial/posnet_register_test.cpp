/*
 * Exercises the Posnet cash register driver at two levels. The plain test compares checksums,
 * goods and department records and error texts with literal bytes, without any device. The fixture
 * tests go through the fiscal interfaces to a simulator on the other end of the line, then compare
 * what the simulator holds with what the driver reported back. Programming writes its outcome into
 * the caller's own lists, so a test reads the flags and status there after the call.
 */
#include "billing.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "commercial/logic/fiscal/posnet_register.h"
#include "data/settings/setting.h"
#include "support/database.h"
#include "support/devices/posnet_register_simulator.h"
#include "support/expectations.h"
#include "support/messages.h"

namespace {

/// A desk whose cash register is a Posnet on the simulator's line.
class PosnetRegister : public DemoTest {
protected:
    // The connection settings have to name the simulator's line before the device is created from
    // them.
    PosnetRegister()
    {
        ConnectFiscalDevice(fiscal::kCashRegister, fiscal::kPosnet, simulator.Device(), "500");
        CreateFiscalDevice();
    }
    ~PosnetRegister() override { ReleaseFiscalDevice(); }

    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so the line outlives the device that uses it.
    PosnetRegisterSimulator simulator;
};

} // namespace

TEST(PosnetRegisterRecords, AreLaidOutToTheCharacter)
{
    // The closing \x03 is part of the summed text. The second case pins the padding: a small
    // result still takes four characters, 00E9.
    EXPECT_EQ(TFiscal_PosnetKasa::Checksum("Dabc\x03"), "0226");
    EXPECT_EQ(TFiscal_PosnetKasa::Checksum("S10" + QByteArray(36, ' ') + "\x03"), "00E9");

    // Fields sit at fixed offsets. Goods number 12 becomes 00012, right-aligned in 18 characters;
    // 12.5 becomes 1250 grosze padded to ten digits; the tail starts with the VAT letter and ends
    // in department 3.
    const TDaneTowaru goods{
        .price = *Decimal::Parse("12.5"), .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 12, .vatLetter = "B"};
    const QByteArray record = TFiscal_PosnetKasa::GoodsRecord(goods);
    EXPECT_EQ(record.size(), 77);
    EXPECT_EQ(record.mid(2, 18), QByteArray(13, ' ') + "00012");
    EXPECT_EQ(record.mid(38, 10), "0000001250");
    EXPECT_EQ(record.mid(48, 9), "B00100003");
    // A number longer than five digits is not cut: it takes one of the leading spaces instead.
    // Position 50 is 0 in the first record and turns to 1 with a free price.
    TDaneTowaru other = goods;
    other.goodsNumber = 123456;
    other.price = *Decimal::Parse("0.01");
    other.freePrice = true;
    EXPECT_EQ(TFiscal_PosnetKasa::GoodsRecord(other).mid(2, 18), QByteArray(12, ' ') + "123456");
    EXPECT_EQ(TFiscal_PosnetKasa::GoodsRecord(other).mid(38, 12), "0000000001B0");
    EXPECT_EQ(TFiscal_PosnetKasa::GoodsRecord(other)[50], '1');

    // Four characters of head, 18 of name and 17 spaces make 39. The letter ł counts as one byte,
    // so the nine characters of the name get nine spaces. A cleared department keeps the length,
    // with 0 instead of 1 after the H.
    const QByteArray department = TFiscal_PosnetKasa::DepartmentRecord({.name = "Zabiegi ł", .number = 3});
    EXPECT_EQ(department, "H103Zabiegi \x88" + QByteArray(9, ' ') + QByteArray(17, ' '));
    EXPECT_EQ(TFiscal_PosnetKasa::ClearedDepartmentRecord(7), "H007" + QByteArray(35, ' '));
    EXPECT_EQ(TFiscal_PosnetKasa::ErrorOfReport("E2F"), "Bufor listy towarowej pełny");
    // A code without a text of its own falls back to a general message.
    EXPECT_EQ(TFiscal_PosnetKasa::ErrorOfReport("E77"), "Nieznany błąd kasy");
}

TEST_F(PosnetRegister, IsProgrammedAndReadsTheCashOfItsCashiers)
{
    IFiscalKasa& cashRegister = RequireFiscalCashRegister();
    EXPECT_TRUE(cashRegister.IsCashRegister());
    // Creating the device does not open its line; the caller has to call Open.
    EXPECT_FALSE(cashRegister.IsConnected());
    cashRegister.Open();
    EXPECT_EQ(cashRegister.GetUniqueNumber(), "ABC12345678");

    TListaDzialow departments{{.name = "Zabiegi", .number = 3}};
    cashRegister.ProgramDepartments(departments);
    TListaTowarow goods{{.price = 150, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 15, .vatLetter = "B"}};
    cashRegister.ProgramGoods(goods);
    EXPECT_TRUE(departments[0].stored);
    EXPECT_TRUE(goods[0].stored);
    // The simulator's copy is compared with a record built afresh from the same item, so whatever
    // was sent must match the layout checked above.
    EXPECT_EQ(simulator.Departments().at(3), TFiscal_PosnetKasa::DepartmentRecord(departments[0]));
    EXPECT_EQ(simulator.Goods().at(15), TFiscal_PosnetKasa::GoodsRecord(goods[0]));

    // Amounts travel in grosze: 12345 is read as 123.45 and 1000 as 10. The second cashier gives
    // just a negative balance, -50, which must keep its sign.
    simulator.SetCashiers({{1, 12345, 1000, 200}, {2, -50}});
    const TListaRaportowKasjera reports = cashRegister.GetCashierReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].cashierNumber, 1);
    EXPECT_EQ(reports[0].cash, *Decimal::Parse("123.45"));
    EXPECT_EQ(reports[0].cashIns, 10);
    EXPECT_EQ(reports[0].cashOuts, 2);
    EXPECT_EQ(reports[1].cash, *Decimal::Parse("-0.50"));

    // No cashiers means an empty list, not an error.
    simulator.SetCashiers({});
    EXPECT_TRUE(cashRegister.GetCashierReports().empty());

    simulator.SetRegisterCash(-12345, 500, 0);
    // The report can be absent, hence the assertion before it is dereferenced.
    const auto total = cashRegister.GetRegisterReport();
    ASSERT_TRUE(total);
    EXPECT_EQ(total->cash, *Decimal::Parse("-123.45"));
    EXPECT_EQ(total->cashIns, 5);

    cashRegister.ClearGoods();
    EXPECT_TRUE(simulator.Goods().empty());
    cashRegister.ClearDepartments();
    EXPECT_TRUE(simulator.Departments().empty());
    cashRegister.Close();
    EXPECT_EQ(simulator.BadChecksums(), 0);
}

// A refused item does not stop the rest. Department 43 stands between two good ones, and number 4
// after it is still stored before the error is raised.
TEST_F(PosnetRegister, KeepsEachRefusalWithItsItemAndRaisesTheFirst)
{
    IFiscalKasa& cashRegister = RequireFiscalCashRegister();
    cashRegister.Open();
    TListaDzialow departments{
        {.name = "Zabiegi", .number = 3}, {.name = "Za daleko", .number = 43}, {.name = "Badania", .number = 4}};
    EXPECT_EQ(ErrorOf([&] { cashRegister.ProgramDepartments(departments); }),
              "Numer działu musi być z zakresu 1 - 42.");
    EXPECT_TRUE(departments[0].stored);
    EXPECT_FALSE(departments[1].stored);
    EXPECT_EQ(departments[1].status, "Numer działu musi być z zakresu 1 - 42.");
    EXPECT_TRUE(departments[2].stored);
    EXPECT_EQ(simulator.Departments().size(), 2u);

    // A row breaks one rule and keeps the others, so the expected text can come from that rule
    // alone. The name has 19 characters against a limit of 18. The range is checked while
    // programming: GoodsRecord itself lays out a number such as 123456.
    const struct {
        TDaneTowaru goods;
        const char* error;
    } refused[] = {
        {{.price = 1, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 0, .vatLetter = "A"},
         "Numer towaru musi być z zakresu 1 - 99999."},
        {{.price = 1, .name = QString(19, 'x'), .departmentNumber = 3, .goodsNumber = 1, .vatLetter = "A"},
         "Nazwa towaru może mieć maksymalnie 18 znaków."},
        {{.price = 1, .name = "Wizyta", .departmentNumber = 0, .goodsNumber = 1, .vatLetter = "A"},
         "Numer działu musi być z zakresu 1 - 42."},
        {{.price = 0, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 1, .vatLetter = "A"},
         "Cena towaru musi być z zakresu 0.01 - 2684354.55."},
        {{.price = 1, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 1, .vatLetter = "H"},
         "Stawka PTU musi być z zakresu A - G."},
    };
    for (const auto& [goods, error] : refused) {
        TListaTowarow list{goods};
        EXPECT_EQ(ErrorOf([&] { cashRegister.ProgramGoods(list); }), error);
        EXPECT_EQ(list[0].status, error);
    }

    // The register's own refusal comes as its error report.
    simulator.RefuseNextData(0x2f);
    // Code 0x2f arrives as the report E2F, whose text is put behind a general prefix. The refusal
    // hits the first item, and the second is still sent.
    TListaTowarow goods{{.price = 150, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 15, .vatLetter = "B"},
                        {.price = 20, .name = "Porada", .departmentNumber = 3, .goodsNumber = 16, .vatLetter = "B"}};
    EXPECT_EQ(ErrorOf([&] { cashRegister.ProgramGoods(goods); }),
              "Błąd wykonywania zadania kasy: Bufor listy towarowej pełny.");
    EXPECT_FALSE(goods[0].stored);
    EXPECT_TRUE(goods[1].stored);
    // Holds goods 16 alone, which also shows that none of the refused rows above reached the
    // register.
    EXPECT_EQ(simulator.Goods().size(), 1u);
}

// The test opens the line by itself, without a call to Open, and leaves it closed when the answer
// has been shown.
TEST_F(PosnetRegister, TestsTheConnectionAndClosesTheLineAgain)
{
    IFiscal& device = *FiscalDevice();
    ExpectMessage("Prawidłowe połączenie z kasą o numerze ABC12345678.");
    EXPECT_TRUE(device.TestConnection(IFiscal::Report::WithMessage));
    EXPECT_FALSE(device.IsConnected());
    EXPECT_EQ(ShownMessages().back().caption, kFiscalDeviceCaption);
}
