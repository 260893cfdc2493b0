// The running program: it plugs in the workstation's devices and every module, then serves one user after another.
#pragma once

#include "platform/report/cups_printers.h"
#include "platform/ui/outside/qt_outside.h"
#include "shell/program.h"

class TdmTavrel {
public:
    /// After the QApplication exists.
    TdmTavrel();

    /// Reads the command line; returns when the last user leaves.
    void Run();

private:
    QtOutside outside_;
    report::CupsPrinters printers_;
    Outside<report::Printers> printersInUse_{printers_};
    Program program_;
};
