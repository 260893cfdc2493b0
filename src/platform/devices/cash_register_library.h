// The communication library of the Elzab cash registers' maker. Each of its functions reads a configuration file and
// an input file of command lines in a work folder, talks to the register and writes an output file. It is the maker's
// own, and none ships with Tavrel: where none is installed as `Outside<CashRegisterLibrary>`, opening the register
// ends with the error of a library that cannot be loaded.
#pragma once

#include "platform/ui/outside/outside.h"

class CashRegisterLibrary {
public:
    virtual ~CashRegisterLibrary() = default;

    virtual bool HasFunction(const QString& name) const = 0;
    /// 0 when it went well, else the library's error number. The names are full paths.
    virtual int Call(const QString& function, const QString& inputFile, const QString& outputFile) = 0;
};

namespace cash_register_library {

inline constexpr auto kFileName = "WinIP.dll";

/// The installed library, or the error of one that cannot be loaded.
CashRegisterLibrary& Load();

} // namespace cash_register_library
