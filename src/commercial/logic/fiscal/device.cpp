/*
 * Keeps the workstation's one fiscal device in a file-level owner and hands out plain pointers to
 * it. CreateFiscalDevice builds it from the settings; FiscalPrinter and FiscalCashRegister give it
 * out if it is of their kind, and null otherwise. The pointers do not own the device, so they must
 * not be kept past a later create, set or release.
 */
#include "commercial/logic/fiscal/device.h"

#include "commercial/logic/fiscal/cash_register.h"
#include "commercial/logic/fiscal/elzab_printer.h"
#include "commercial/logic/fiscal/elzab_register.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "commercial/logic/fiscal/posnet_printer.h"
#include "commercial/logic/fiscal/posnet_register.h"
#include "commercial/logic/fiscal/virtual_printer.h"
#include "core/app_context.h"

namespace {

std::unique_ptr<IFiscal> device;

std::unique_ptr<IFiscal> ConfiguredDevice()
{
    using namespace fiscal;
    const QString type = DeviceType();
    if (!IsDeviceActive() || (type != kPrinter && type != kCashRegister))
        return nullptr;
    // The debug value is looked at before the model, so it replaces a printer of whatever model is
    // set.
    if (type == kPrinter && AppCtxGeneral().GetDebugValue("DEVICES", "VirtualFiscalPrinter") == "1")
        return std::make_unique<TFiscal_Virtual>();
    if (type == kPrinter && DeviceModel() == kPosnet)
        return std::make_unique<TFiscal_Posnet>();
    if (type == kPrinter && DeviceModel() == kElzab)
        return std::make_unique<TFiscal_Elzab>();
    // A register is opened around each job by its caller.
    if (type == kCashRegister && DeviceModel() == kPosnet)
        return std::make_unique<TFiscal_PosnetKasa>();
    if (type == kCashRegister && DeviceModel() == kElzab)
        return std::make_unique<TFiscal_ElzabKasa>();
    return nullptr;
}

} // namespace

IFiscal* FiscalDevice()
{
    return device.get();
}

IFiscal* FiscalPrinter()
{
    return device && !device->IsCashRegister() ? device.get() : nullptr;
}

void CreateFiscalDevice()
{
    // The old device goes first, since a new printer may open its serial port while it is being
    // constructed.
    ReleaseFiscalDevice();
    SetFiscalDevice(ConfiguredDevice());
}

void SetFiscalDevice(std::unique_ptr<IFiscal> newDevice)
{
    device = std::move(newDevice);
}

void ReleaseFiscalDevice()
{
    device.reset();
}

IFiscalKasa* FiscalCashRegister()
{
    // IFiscal is a virtual base, from which static_cast cannot go down; a null device gives null.
    return dynamic_cast<IFiscalKasa*>(device.get());
}

IFiscalKasa& RequireFiscalCashRegister()
{
    if (IFiscalKasa* cashRegister = FiscalCashRegister())
        return *cashRegister;
    throw Error("Czynność niedostępna - brak kasy fiskalnej podłączonej do stanowiska.");
}
