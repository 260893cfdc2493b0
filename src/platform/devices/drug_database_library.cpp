/*
 * Looks up the installed library and puts the caller's text before the reason when there is none.
 */
#include "platform/devices/drug_database_library.h"

namespace drug_library {

DrugDatabaseLibrary& Load(const QString& loadError)
{
    if (!Outside<DrugDatabaseLibrary>::IsInstalled())
        throw Error(loadError + "Nie zainstalowano biblioteki dostawcy bazy leków.");
    return Outside<DrugDatabaseLibrary>::Get();
}

} // namespace drug_library
