// The fiscal devices while the patient waits: a receipt of ten lines on the printer, and programming a register
// with 3,000 goods. A device's answer is taken as soon as it is whole, not at the end of the time-out.
#include "bench/support/measure.h"
#include "commercial/logic/fiscal/posnet_printer.h"
#include "commercial/logic/fiscal/posnet_register.h"
#include "data/settings/setting.h"
#include "support/database.h"
#include "support/devices/posnet_register_simulator.h"
#include "support/devices/posnet_simulator.h"

namespace {

class FiscalDevices : public DemoTest {
protected:
    static void Connect(const QString& device)
    {
        WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + device);
        WriteSetting("SYSTEM.FISCAL\\PARZYSTOSC", 'X', "0");
    }

    /// The port of a simulated device goes with the benchmark.
    db::Transaction setUp;
};

TEST_F(FiscalDevices, Receipt)
{
    if (!IsLargeRun())
        return;
    PosnetSimulator simulator;
    Connect(simulator.Device());
    TFiscal_Posnet printer;
    TBill bill;
    for (int line = 1; line <= 10; ++line)
        bill.items.push_back({.name = QString("Usługa %1").arg(line),
                              .quantity = 1,
                              .unitPrice = 10 * line,
                              .vatLetter = "A",
                              .unit = "szt."});
    Measure("fiscal: print a receipt of ten lines on the printer", [&] { printer.PrintReceipt(bill); });
}

TEST_F(FiscalDevices, ProgrammingGoods)
{
    if (!IsLargeRun())
        return;
    PosnetRegisterSimulator simulator;
    Connect(simulator.Device());
    TFiscal_PosnetKasa cashRegister;
    TListaTowarow goods;
    for (int number = 1; number <= 3000; ++number)
        goods.push_back({.price = 150,
                         .name = QString("Usługa %1").arg(number),
                         .departmentNumber = 3,
                         .goodsNumber = number,
                         .vatLetter = "B"});
    Measure("fiscal: program 3,000 goods into the register",
            [&] {
                cashRegister.Open();
                cashRegister.ProgramGoods(goods);
                cashRegister.Close();
            },
            {.count = 3});
    EXPECT_EQ(simulator.Goods().size(), 3000u);
}

} // namespace
