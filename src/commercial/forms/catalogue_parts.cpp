/*
 * Copies a package position field by field into name and value pairs under the same names,
 * wrapping the prices and the limit's value in a Variant explicitly.
 */
#include "commercial/forms/catalogue_parts.h"

namespace catalogue {

NamedValues PackageServiceRow(const TPozycjaPakietu& position)
{
    // Keys have to match the grid's column names, as stawka_ptu does in VatColumn.
    return {{"id_uslugi", position.id_uslugi},
            {"cena", Variant(position.cena)},
            {"czy_wymaga_skier", position.czy_wymaga_skier},
            {"kod", position.kod},
            {"limit_okres", position.limit_okres},
            {"limit_wartosc", Variant(position.limit_wartosc)},
            {"nazwa", position.nazwa},
            {"oplata_pac_pr", Variant(position.oplata_pac_pr)},
            {"oplata_pac_zl", Variant(position.oplata_pac_zl)},
            {"stawka_ptu", position.stawka_ptu}};
}

} // namespace catalogue
