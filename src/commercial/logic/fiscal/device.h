// The workstation's fiscal printer or cash register, as the screens see it.
#pragma once

#include "commercial/logic/fiscal/bill.h"
#include "platform/values/error.h"

#include <memory>

inline constexpr auto kFiscalDeviceCaption = "Urządzenie fiskalne";

/// The device has refused.
class EFiscalException : public Error {
public:
    using Error::Error;
};

/// The receipt is printed and counts, but its number could not be read afterwards. It must not be printed again.
class EReceiptNumberUnread : public EFiscalException {
public:
    using EFiscalException::EFiscalException;
};

struct TPortSettings {
    enum class Parity { None, Odd, Even, Mark, Space };

    /// From 1; below that there is no port.
    int portNumber = 0;
    QString baudRate;
    int timeoutMs = 0;
    Parity parity = Parity::Even;
};

/// A printer stays open for as long as it lives; a cash register is opened and closed around each job.
class IFiscal {
public:
    enum class Report { Silently, WithMessage };

    virtual ~IFiscal() = default;

    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool TestConnection(Report report) = 0;
    virtual bool IsConnected() const = 0;
    virtual TPortSettings GetPortSettings() const = 0;
    virtual bool IsElzab() const = 0;
    virtual bool IsCashRegister() const = 0;
    /// Three capitals and eight digits; empty until the device has been opened.
    virtual QString GetUniqueNumber() const = 0;

    virtual void ProgramVatRates(const std::vector<Decimal>& rates) = 0;
    virtual void DailyReport() = 0;
    /// Writes the number of a receipt into `bill`.
    virtual void PrintReceipt(TBill& bill) = 0;
    virtual void PrintCashDocument(const TFiscalDocument& document) = 0;
};

/// Null when the workstation has none.
IFiscal* FiscalDevice();
/// Null also when the device is a cash register.
IFiscal* FiscalPrinter();

/// Replaces the device by the one that the settings name. When that fails it raises, and there is none.
void CreateFiscalDevice();
void SetFiscalDevice(std::unique_ptr<IFiscal> device);
void ReleaseFiscalDevice();
