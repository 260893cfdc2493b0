/*
 * Reads which sick note form is in use and records a note's issue and printing.
 */
#include "office/logic/sick_notes.h"

#include "data/db.h"
#include "data/settings/setting.h"

namespace TZwolnienie {

int GetFormVersion()
{
    // Any setting other than exactly "2" means form 1.
    return ReadSetting("ORGANIZACJA.ZWOLNIENIE_WERSJA", "USX") == u"2" ? 2 : 1;
}

void MarkIssued(int note)
{
    db::Execute(R"sql(UPDATE zwol_lekar SET status = 'W' WHERE id_zwol_lekar = :0)sql", note);
}

void MarkPrinted(int note)
{
    db::Execute(R"sql(UPDATE zwol_lekar SET data_wydruku = localtimestamp WHERE id_zwol_lekar = :0)sql", note);
}

} // namespace TZwolnienie
