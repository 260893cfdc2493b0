// The Posnet (and Novitus) fiscal printer: escape-sequence frames with numeric parameters, a two-character command,
// text arguments and an XOR checksum, over the serial line.
#pragma once

#include "commercial/logic/fiscal/driver.h"

#include <vector>

class TFiscal_Posnet : public TFiscal {
public:
    TFiscal_Posnet();

    bool Open() override;
    bool TestConnection(Report report) override;
    bool IsElzab() const override { return false; }
    bool IsCashRegister() const override { return false; }

    void ProgramVatRates(const std::vector<Decimal>& rates) override;
    void DailyReport() override;
    void PrintReceipt(TBill& bill) override;
    void PrintCashDocument(const TFiscalDocument& document) override;

    using Parameters = std::vector<int>;

    /// The whole frame; empty for a command that is not two characters long.
    static QByteArray Frame(const QByteArray& command, const Parameters& parameters, const QByteArray& arguments);
    /// "12", "12.50", "0".
    static QByteArray AmountText(const Decimal& amount);
    /// Polish letters in the printer's own code page.
    static QByteArray PrinterText(const QString& text);

protected:
    void SendFrame(const QByteArray& command, const Parameters& parameters = {}, const QByteArray& arguments = {});
    /// The printer's answer without its status, which raises when it is an error.
    QByteArray Execute(const QByteArray& command, const Parameters& parameters = {}, const QByteArray& arguments = {});

private:
    void PrintItems(const TBill& bill);
    void CloseDocument(const TBill& bill);
    QString ReadReceiptNumber();
};
