/*
 * Settles which printer a job goes to before handing it to the print service, and lists the trays
 * by their bin codes. The default printer is looked up only when the settings name no installed
 * one, so its absence does not stop other jobs.
 */
#include "platform/report/printer.h"

namespace report {

QString RequireDefaultPrinter()
{
    const QString name = Outside<Printers>::Get().DefaultName();
    if (name.isEmpty())
        throw Error("W systemie nie ma drukarki domyślnej.");
    return name;
}

void Print(const Printout& printout, PrinterSettings settings)
{
    Printers& printers = Outside<Printers>::Get();
    // `settings` is the function's own copy, so the caller's keeps the name it had, installed or
    // not.
    if (settings.printer.isEmpty() || !printers.Names().contains(settings.printer))
        settings.printer = RequireDefaultPrinter();
    printers.Submit(printout, settings);
}

// The list is built at the first call, and the reference stays valid until the program ends.
const std::vector<Tray>& Trays()
{
    // Codes from 257 on are a driver's own, which nearly always count its trays.
    static const std::vector<Tray> trays{
        {7, "Wybór automatyczny", "auto"},
        {1, "Górny", "top"},
        {3, "Środkowy", "middle"},
        {2, "Dolny", "bottom"},
        {4, "Ręczny", "manual"},
        {5, "Koperty", "envelope"},
        {14, "Kaseta", "main"},
        {11, "O dużej pojemności", "large-capacity"},
        {257, "Podajnik 1", "tray-1"},
        {258, "Podajnik 2", "tray-2"},
        {259, "Podajnik 3", "tray-3"},
        {260, "Podajnik 4", "tray-4"},
    };
    return trays;
}

} // namespace report
