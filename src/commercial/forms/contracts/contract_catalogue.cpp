/*
 * Lists contract versions, narrows them by year, number, contractor and annex choice, and deletes
 * offers. Build sets up the query, filter and grid and applies the filter; qbldrMainApply adds the
 * condition on annexes before the base class does its own part. The enabling of the delete action
 * and the deletion itself both read the status of the current row.
 */
#include "commercial/forms/contracts/contract_catalogue.h"

#include "commercial/forms/contracts/activities.h"
#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/logic/contracts.h"
#include "core/activities/callable.h"
#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

void TfKomKatalogUmow::Build()
{
    SetCaption("Katalog umów");
    // The inner SELECT lets the conditions put in at WHERE_PHRASE name computed columns such as
    // rok_od. A version without an end gets rok_do 9999, so it still counts as running in later
    // years.
    Query(R"sql(
        SELECT * FROM (
            SELECT u.id_umowy, u.id_umowy_podst, u.nr_umowy, u.nr_aneksu, u.nazwa, u.status, u.id_kontr,
                   CASE WHEN u.nr_aneksu > 0 THEN u.nr_aneksu END AS nr_aneksu_wysw, k.nazwa AS kontrahent,
                   s.nazwa_statusu, CAST(extract(YEAR FROM u.data_pocz) AS integer) AS rok_od,
                   CAST(coalesce(extract(YEAR FROM s.data_konc_ef), 9999) AS integer) AS rok_do
              FROM kom_umowy u
              JOIN kom_umowy_stan s USING (id_umowy)
              LEFT JOIN kom_kontrahenci k ON k.id_kontr = u.id_kontr) u
         --WHERE_PHRASE
         ORDER BY nr_umowy, nr_aneksu DESC)sql");
    Selects({"id_umowy", "id_umowy_podst"});
    // The year matches by overlap: a version running from 2022 to 2024 is found for 2023, as 2022
    // <= 2023 and 2024 >= 2023.
    SetFilter(Fields{
        {"Rok:", Combo{"rok", "QOLT&KOM_ROK_UMOWY"}.AllowEmpty().Where("rok_od <= '#rok#' AND rok_do >= '#rok#'")},
        {"Nr umowy:", Text{"_U_nr_umowy__LIKE"}.UpperCase()},
        {"Kontrahent:", Lookup{"id_kontr__EQ", kContractors}},
        Check{"aneksy", "Pokaż aneksy"},
    });
    SetContent(Grid{
        {"nr_umowy", 16, "Nr umowy"},
        {"nr_aneksu_wysw", 8, "Nr aneksu"},
        {"nazwa", 36, "Nazwa"},
        {"kontrahent", 36, "Kontrahent"},
        {"nazwa_statusu", 11, "Status"},
    }
                   .WhenEmpty("Brak umów."));
    Filter("rok") = Today().year();
    ApplyFilter();
}

/// The base contracts only, unless the annexes are asked for.
void TfKomKatalogUmow::qbldrMainApply()
{
    Filter("podstawowe_EXPR") = Filter("aneksy").AsBool() ? Variant() : Variant("nr_aneksu = 0");
    TfABFDSetsBrw::qbldrMainApply();
}

bool TfKomKatalogUmow::IsActivityCallEnabled(int code)
{
    if (code == call::kDelete)
        return HasRow() && Field("status") == "O";
    if (code == activity::kContract || code == activity::kContractCopy)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

/// Only an offer goes, and with it the packages that no version holds any more.
void TfKomKatalogUmow::ActDeleteExecute()
{
    // Repeats the test of IsActivityCallEnabled, so the deletion does not depend on the action
    // having been disabled.
    if (!HasRow() || Field("status") != "O")
        return;
    const bool annex = Field("nr_aneksu").AsInt() > 0;
    if (!TMessageBox::Question(annex ? "Czy na pewno usunąć aneks?" : "Czy na pewno usunąć umowę?"))
        return;
    TUmowa::Delete(Field("id_umowy").AsInt());
    RefreshData();
}
