/*
 * Hands out the installed library, testing first so that its absence raises an Error.
 */
#include "platform/devices/xsp_library.h"

namespace xsp_library {

XspLibrary& Load()
{
    if (!Outside<XspLibrary>::IsInstalled())
        throw Error("Błąd ładowania biblioteki xspdelp2.dll.");
    return Outside<XspLibrary>::Get();
}

} // namespace xsp_library
