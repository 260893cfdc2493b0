#include "commercial/forms/imports/activities.h"

#include "commercial/forms/imports/workbook_import_dialog.h"
#include "commercial/logic/workbook_import/workbook_import.h"

namespace {

/// The catalogue has no rows of its own to fill: these two write straight into the database.
template <komimport::Kind of>
void ImportIntoDatabase(TBryRunningActivity&)
{
    TfKomImportXLS dialog{static_cast<int>(of), nullptr, true};
    dialog.ShowModal();
}

} // namespace

Activities WorkbookImportActivities()
{
    return {
        {.id = activity::kImportServiceRanges, .opens = {ImportIntoDatabase<komimport::Kind::ServiceRanges>}},
        {.id = activity::kImportServices, .opens = {ImportIntoDatabase<komimport::Kind::Services>}},
    };
}
