// The workstation's printers.
#pragma once

#include "platform/report/printout.h"
#include "platform/ui/outside/outside.h"

#include <QStringList>

namespace report {

enum class Duplex { NotSet, Simplex, LongEdge, ShortEdge };

struct PrinterSettings {
    QString printer{}; ///< empty: the default one
    int tray = 0;      ///< a bin code as the settings store it; 0 or less: the printer's choice
    Duplex duplex = Duplex::NotSet;
    int copies = 1;

    bool operator==(const PrinterSettings&) const = default;
};

/// The print service, reached as `Outside<Printers>::Get()`.
class Printers {
public:
    virtual ~Printers() = default;

    virtual QStringList Names() = 0;
    /// Empty when there is none.
    virtual QString DefaultName() = 0;
    /// Raises when the job was not accepted.
    virtual void Submit(const Printout& printout, const PrinterSettings& settings) = 0;
};

/// Raises when there is none.
QString RequireDefaultPrinter();

/// Prints on the named printer, or on the default one when that is not installed. Raises on failure.
void Print(const Printout& printout, PrinterSettings settings = {});

struct Tray {
    int code;
    QString name;
    QString mediaSource; ///< what the print service calls it
};

/// The bin codes that can be passed on to a printer.
const std::vector<Tray>& Trays();

} // namespace report
