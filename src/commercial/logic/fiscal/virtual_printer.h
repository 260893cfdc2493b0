// A fiscal printer without hardware, for training and service: it shows each document in a message box.
#pragma once

#include "commercial/logic/fiscal/driver.h"

class TFiscal_Virtual : public TFiscal {
public:
    TFiscal_Virtual();

    bool Open() final;
    void Close() override { SetUniqueNumber({}); }
    bool TestConnection(Report report) override;
    bool IsConnected() const override { return !GetUniqueNumber().isEmpty(); }
    /// It imitates the configured make.
    bool IsElzab() const override;
    bool IsCashRegister() const override { return false; }

    void DailyReport() override;
    void PrintReceipt(TBill& bill) override;
    void PrintCashDocument(const TFiscalDocument& document) override;
};
