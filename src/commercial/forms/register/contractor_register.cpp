/*
 * Lists the contractors with their addresses, narrowed by name and by whether they are current. It
 * hands the chosen id_kontr on as the selection and changes no data itself.
 */
#include "commercial/forms/register/contractor_register.h"

#include "forms/controls/words.h"
#include "patients/logic/address.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"

using namespace ui;

void TfKomRejestrKontrahentow::Build()
{
    SetCaption("Rejestr kontrahentów");
    Query(R"sql(SELECT id_kontr, nazwa, ulica, kod_poczt, miejscowosc, nip, czy_aktualny FROM kom_kontrahenci
                 --WHERE_PHRASE
                 ORDER BY upper(nazwa))sql");
    // The address is put together from three columns of the row for display, so it is no column of
    // the query and cannot be used in its conditions.
    dsetMain.AddCalculated("adres", FieldType::String, [](const DataRow& row) -> Variant {
        return TPF_Pacjent_FunDod::FormatAddress(
            {.street = row["ulica"].AsString(), .postalCode = row["kod_poczt"].AsString(), .city = row["miejscowosc"].AsString()});
    });
    Selects({"id_kontr"});
    SetFilter(Fields{
        {"Nazwa:", Text{"_U_nazwa__LIKE"}},
        Check{"aktualne", "Tylko aktualne"}.Where("czy_aktualny"),
    });
    SetContent(Grid{{"nazwa", 40, "Nazwa"}, {"adres", 40, "Adres"}, {"nip", 14, "NIP"}, {"czy_aktualny", 8, "Aktualny"}}
                   .WhenEmpty("Brak kontrahentów."));
    // Ticked before the first load, which therefore shows current contractors only.
    Filter("aktualne") = true;
    ApplyFilter();
}

QString TfKomRejestrKontrahentow::GetSelectionTitle()
{
    return HasRow() ? Markup("Kontrahent <B>%1</B>", Field("nazwa").AsString()) : "Brak danych do wyświetlenia";
}
