// What all drivers of fiscal devices share. An operation that a driver does not override is refused.
#pragma once

#include "commercial/logic/fiscal/device.h"

class TFiscal : public IFiscal {
public:
    TFiscal();

    bool TestConnection(Report report) override;
    TPortSettings GetPortSettings() const override { return portSettings_; }
    QString GetUniqueNumber() const override { return uniqueNumber_; }

    void ProgramVatRates(const std::vector<Decimal>&) override { Unsupported(); }
    void DailyReport() override { Unsupported(); }
    void PrintReceipt(TBill&) override { Unsupported(); }
    void PrintCashDocument(const TFiscalDocument&) override { Unsupported(); }

    // Two characters each, filled up with blanks.
    static QString GetCashierCode();
    static QString GetRegisterCode();

protected:
    void SetUniqueNumber(const QString& number) { uniqueNumber_ = number; }

private:
    [[noreturn]] static void Unsupported();

    TPortSettings portSettings_;
    QString uniqueNumber_;
};
