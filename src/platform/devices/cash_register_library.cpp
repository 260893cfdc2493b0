/*
 * Hands out the installed library by reference, after a test for its presence so that the error
 * can name the library file.
 */
#include "platform/devices/cash_register_library.h"

namespace cash_register_library {

CashRegisterLibrary& Load()
{
    if (!Outside<CashRegisterLibrary>::IsInstalled())
        throw Error(QString("Nie można załadować biblioteki %1: biblioteka producenta kasy nie jest zainstalowana.")
                        .arg(kFileName));
    return Outside<CashRegisterLibrary>::Get();
}

} // namespace cash_register_library
