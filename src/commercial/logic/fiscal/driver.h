// What all drivers of fiscal devices share: the serial line with its settings and byte-level reading and writing,
// the cashier's and the register's codes. An operation that a driver does not override is refused.
#pragma once

#include "commercial/logic/fiscal/device.h"
#include "platform/devices/serial_port.h"

class TFiscal : public virtual IFiscal {
public:
    TFiscal();

    /// Opens the line of the settings. False, without an error, when there is no port.
    bool Open() override;
    void Close() override;
    bool IsConnected() const override { return port_.IsOpen(); }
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

    /// A text as it goes into one field of a frame or a line: a control character would end the field and start a
    /// command of its own, so it becomes a blank.
    static QString FieldText(const QString& text);
    static QString WordToHex(int value);
    static QString ByteToHex(int value);

protected:
    void SetUniqueNumber(const QString& number) { uniqueNumber_ = number; }

    /// Exactly `count` bytes; raises when the device stops sending before.
    QByteArray ReadData(int count);
    void WriteData(const QByteArray& bytes);
    /// Nothing for no bytes.
    void WriteText(const QByteArray& bytes);
    /// What one read brings, up to the size of the input buffer.
    QByteArray ReadAnswer();
    void FlushInput();

    [[noreturn]] static void Unsupported();

private:
    void RequireConnected() const;

    TPortSettings portSettings_;
    QString uniqueNumber_;
    SerialPort port_;
};
