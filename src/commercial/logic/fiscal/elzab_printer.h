// The Elzab fiscal printer: ESC, a command byte and data of a fixed layout, answered by ACK and, for some commands,
// further bytes. Numbers are 32-bit little-endian, amounts in grosze, texts in Windows-1250 padded to their fields.
#pragma once

#include "commercial/logic/fiscal/driver.h"

class TFiscal_Elzab : public TFiscal {
public:
    TFiscal_Elzab();

    bool Open() override;
    bool TestConnection(Report report) override;
    bool IsElzab() const override { return true; }
    bool IsCashRegister() const override { return false; }

    void ProgramVatRates(const std::vector<Decimal>&) override {}
    void DailyReport() override;
    void PrintReceipt(TBill& bill) override;
    void PrintCashDocument(const TFiscalDocument& document) override;

    static QByteArray ItemRecord(const TBillItem& item);
    static QByteArray CashDocumentBlock(const TFiscalDocument& document);
    static QByteArray Number(qint64 value);
    static QString StatusText(int status);

protected:
    enum class Ack { Required, NotRequired };

    QByteArray SendCommand(unsigned char command, int answerLength, Ack ack, const QByteArray& data = {});
    QByteArray SendRaw(int answerLength, const QByteArray& data);

private:
    void Identify();
    void SendParameter(unsigned char command, const QByteArray& data);
    void SendDocumentParts(const TBill& bill);
};
