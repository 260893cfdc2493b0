// A cash register without a line, for screens that read one: it reports what the test gives it.
#pragma once

#include "commercial/logic/fiscal/cash_register.h"
#include "platform/values/error.h"

// Stands in for a register by answering from public fields, which the test fills before a screen
// reads them and inspects afterwards. Programming marks the caller's items as stored and keeps a
// copy of the list, while both reports first pass through FailIfTold. Open and Close only move a
// flag and a counter, and the other operations do nothing or return constants.
class ScriptedCashRegister : public IFiscalKasa {
public:
    bool Open() override
    {
        // Counts each call, even on an open register, and Close does not lower it.
        ++opened;
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    bool TestConnection(Report) override { return true; }
    bool IsConnected() const override { return open_; }
    TPortSettings GetPortSettings() const override { return {}; }
    bool IsElzab() const override { return false; }
    bool IsCashRegister() const override { return true; }
    QString GetUniqueNumber() const override { return "KAS00000007"; }
    void ProgramVatRates(const std::vector<Decimal>&) override {}
    void DailyReport() override {}
    void PrintReceipt(TBill&) override {}
    void PrintCashDocument(const TFiscalDocument&) override {}

    int MaxDepartmentNameLength() const override { return 18; }
    int MaxGoodsNameLength() const override { return 18; }
    int AuxiliaryLimit() const override { return 0; }
    Decimal MaxPrice() const override { return 999999; }
    int MaxDepartmentNumber() const override { return 42; }
    int MaxGoodsNumber() const override { return 99999; }
    /// Takes every item at once.
    void ProgramDepartments(TListaDzialow& departments) override
    {
        // The marks go on the caller's own list before it is copied, so the screen and the kept
        // copy both show the items as stored.
        for (TDaneDzialu& department : departments)
            department.stored = true;
        programmedDepartments = departments;
    }
    void ProgramGoods(TListaTowarow& goods) override
    {
        for (TDaneTowaru& good : goods)
            good.stored = true;
        programmedGoods = goods;
    }
    std::optional<TRaportKasy> GetRegisterReport() override
    {
        FailIfTold();
        return registerReport;
    }
    TListaRaportowKasjera GetCashierReports() override
    {
        FailIfTold();
        return cashierReports;
    }
    void ClearDepartments() override {}
    void ClearGoods() override {}

    int opened = 0;
    // A test can empty this to have the register give no report without an error.
    std::optional<TRaportKasy> registerReport = TRaportKasy{.cash = 123, .cashIns = 50, .cashOuts = 20};
    // The sums paid in and out add up to the register's 50 and 20, but the cash adds up to 95 and
    // not to its 123.
    TListaRaportowKasjera cashierReports = {{.cash = 100, .cashierNumber = 1, .cashIns = 50, .cashOuts = 0},
                                            {.cash = -5, .cashierNumber = 2, .cashIns = 0, .cashOuts = 20}};
    TListaDzialow programmedDepartments;
    TListaTowarow programmedGoods;
    /// When given, reading a report fails with it, as a register that stops answering does.
    QString readError;

private:
    void FailIfTold() const
    {
        // The text is not cleared when thrown, so both reports go on failing until the test
        // empties it.
        if (!readError.isEmpty())
            throw Error(readError);
    }

    bool open_ = false;
};
